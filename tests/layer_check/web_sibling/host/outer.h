#pragma once

// A header of the shared host that reaches into the web page's host, a
// layer inside its folder.
#include "host/web/page_session.h"
