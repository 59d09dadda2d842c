#pragma once

#include <memory>

#include "host/web/page.h"

namespace vyne::web {

// The page of the browser that the program runs in, through the page's own
// script (site/vyne-page.js). Waits, giving the browser the time, until the
// page has put in the files it starts with.
std::unique_ptr<Page> openBrowserPage();

}  // namespace vyne::web
