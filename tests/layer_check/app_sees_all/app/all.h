#pragma once

// The program's entry on the public headers of every layer below it.
#include <string>

#include "host/drives.h"
#include "host/terminal/terminal_session.h"
#include "host/window/window_session.h"
#include "model/key.h"
#include "services/console.h"
#include "viewer/main_loop.h"
