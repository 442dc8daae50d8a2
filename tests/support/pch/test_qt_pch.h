// The tests' precompiled header for tests that use Qt: GoogleTest and the program's Qt headers.
#pragma once
#include "../../../platform/pch/qt_pch.h"
#include "test_pch.h"
