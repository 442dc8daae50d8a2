// The tests' precompiled header for tests that use Qt: GoogleTest and the program's Qt headers.
#pragma once
#include "test_pch.h"
#include "../../../platform/pch/qt_pch.h"
