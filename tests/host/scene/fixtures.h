// Small object files shared by the scene tests.
#pragma once

namespace scene_test {

// A body with a textured quad and an arm, a stray unknown template, a template declaration,
// whole numbers where floats belong, and a walk animation on both frames.
inline constexpr char HERO_TEXT[] = R"(xof 0302txt 0032
// written by hand
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

Header {
 1;
 0;
 1;
}

Material Red {
 1.0;0.0;0.0;0.5;;
 8.0;
 0.25;0.25;0.25;;
 0.75;0.5;0.0;;
 TextureFilename {
  "pic/red.bmp";
 }
}

Frame Body {
 FrameTransformMatrix {
  1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;
 }
 Mesh Quad {
  4;
  0;0;0;,
  0;0;1;,
  1;0;1;,
  1;0;0;;
  1;
  4;0,1,2,3;;
  MeshNormals {
   1;
   0.0;1.0;0.0;;
   1;
   4;0,0,0,0;;
  }
  MeshTextureCoords {
   4;
   0.0;0.0;,
   0.0;1.0;,
   1.0;1.0;,
   1.0;0.0;;
  }
  MeshMaterialList {
   1;
   1;
   0;;
   {Red}
  }
 }
 Frame Arm {
  FrameTransformMatrix {
   1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,1.5,0.0,1.0;;
  }
  Gizmo Spare {
   7; 8; "odd";
   Inner { 9; }
  }
 }
}

AnimationSet Walk {
 Animation {
  {Arm}
  AnimationKey {
   2;
   3;
   0;3;0.0,1.0,0.0;;,
   10;3;0.0,3.0,0.0;;,
   20;3;2.0,3.0,0.0;;;
  }
  AnimationOptions {
   1;
   1;
  }
 }
 Animation {
  {Body}
  AnimationKey {
   0;
   2;
   0;4;1.0,0.0,0.0,0.0;;,
   10;4;0.70710678,0.0,0.70710678,0.0;;;
  }
 }
}
)";

// Two top-level frames each with a named mesh, the second by reference to a top-level mesh.
inline constexpr char TWO_FRAMES_TEXT[] = R"(xof 0302txt 0032
Mesh Mesh14_sword_1 {
 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;;
 1; 3;0,1,2;;
}
Frame Frame26_camera {
 Mesh Mesh13_sword_0 {
  3; 0.0;0.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;0.0;;
  1; 3;0,1,2;;
 }
}
Frame Frame30_camera {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;; }
 { Mesh14_sword_1 }
}
)";

}  // namespace scene_test
