// Heavy headers shared by the Qt targets; compiled once per build.
#pragma once
#include <QtWidgets>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
