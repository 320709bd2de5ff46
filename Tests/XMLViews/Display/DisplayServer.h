// The display the runner started (empty when none).
#pragma once

#include <string>

std::string& DisplayName();
