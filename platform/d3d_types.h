// The vector and vertex records the game's tables and actors are written in: the scene
// graph's vector and the 3D device's untransformed vertex, under the names the game uses.
#pragma once

#include "host/raster/raster.h"
#include "host/scene/scene.h"

using D3DVECTOR = host::Vector;   // x, y, z
using D3DVERTEX = host::Vertex;   // x, y, z, nx, ny, nz, tu, tv
