#pragma once

// A services header on the layers below it and the standard library.
#include <string>

#include "fax/fax_format.h"
#include "model/text.h"
#include "services/console.h"
