#pragma once

#include <string>
#include <vector>

#include "model/short_name.h"

namespace vyne {

// The 8.3 names under which the files of one directory appear, one for each
// host name and in the same order. A host name that is already a valid 8.3
// name keeps it; every other one gets an alias in the way of long-name file
// systems: up to six legal characters of the name upper-cased, "~", a number,
// then "." and up to three legal characters of the last extension
// ("long picture.jpeg" becomes LONGPI~1.JPE). Aliases are numbered in the
// sorted order of the host names, so they depend only on which names the
// directory holds, never on the order it returns them in. No two of the
// names compare equal without regard to case.
std::vector<ShortName> assignShortNames(const std::vector<std::string>& hostNames);

}  // namespace vyne
