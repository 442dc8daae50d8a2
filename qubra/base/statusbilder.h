// The three 16-pixel-high strip pictures that tell a project's kind, drawn by the main window's
// status line and by the dialogs that open, save or load a project.
#pragma once

#include <cstdint>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"

namespace qubra {

constexpr int kStatusbildHoehe = 16;

// Two 16 x 16 cells: immediate-start project, ordinary project.
const platform::gdi::Bitmap& BildRuntime();
// Two 16 x 16 cells: with a model-editor document, without one.
const platform::gdi::Bitmap& BildWirkon();
// Three 46 x 16 cells: main program first, model editor first, ask.
const platform::gdi::Bitmap& BildWasZuerstLaden();

// What the pictures show of a project.
struct TProjektart {
  std::uint8_t Sofortstartmodus = 255;  // 0-2 immediate start, 255 ordinary
  bool MitWirkungsgefuege = false;
  std::uint8_t WasZuerstLaden = 0;  // 0-2; other values show nothing
};

// Copies one cell of a strip into the rectangle from (left, top), cell `zelle` of width `breite`.
void StatusbildZeichnen(platform::gdi::DeviceContext& dc, const platform::gdi::Bitmap& bild,
                        int zelle, int breite, int left, int top);

// The status line's three pictures, from x = links on: the kind of project at x 3-19, the
// model-editor document at 23-39 and, with one, what loads first at 43-89; all at y 3-19.
void StatusbilderZeichnen(platform::gdi::DeviceContext& dc, int links, const TProjektart& art);

// The status line's width less its picture cells: 90 pixels with a model-editor document, else
// 40 (the load-order cell stays out of sight).
int StatustextBreite(int statuszeilenbreite, bool mitWirkungsgefuege);

}  // namespace qubra
