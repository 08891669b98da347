#pragma once

// Registers the app's font names ("korvelHd", "korvelHdLow", "digit") as aliases for the
// installed DejaVu faces. An alias whose file is missing keeps the default sans font.
class AppFonts {
 public:
  static void registerAll();
};
