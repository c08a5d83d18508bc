// The vector and vertex records the game's tables and actors are written in.
#pragma once

struct D3DVECTOR {
  float x, y, z;
};

struct D3DVERTEX {
  float x, y, z;
  float nx, ny, nz;
  float tu, tv;
};
