#pragma once

// The program's entry knowing the platform itself.
#include <unistd.h>
