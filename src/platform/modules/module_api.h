// For the authors of game-logic modules: how a module names itself to the module run time.
//
//   KORVANE_MODULE_NAME("MainScripts")
//
// at namespace scope in one source file of the module. The module's components register
// themselves from static initialisers, which run while the module loads.
#pragma once

#define KORVANE_MODULE_NAME(name)                                                      \
  extern "C" __attribute__((visibility("default"))) const char* korvane_module_name() { \
    return name;                                                                        \
  }
