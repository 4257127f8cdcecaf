// The browser build has no SDL_image: pictures are taken from the page, not saved as PNG files.
#pragma once
#include <SDL.h>

inline int IMG_SavePNG(SDL_Surface*, const char*) { return SDL_SetError("no PNG files in the browser build"); }
#define IMG_GetError SDL_GetError
