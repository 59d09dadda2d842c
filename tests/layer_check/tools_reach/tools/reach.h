#pragma once

// A converter that reaches into a host.
#include "host/terminal/terminal_session.h"
