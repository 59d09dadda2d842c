#pragma once

// The hosts' shared layer reaching up into one of the hosts.
#include "host/terminal/terminal_session.h"
