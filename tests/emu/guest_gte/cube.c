/* A rotating cube through the geometry library, compiled as the game's code
   is. The library functions are ordinary stubs here; the host writes a
   SYSCALL word at the entry of each (stub_table lists them), as the system
   does with the game's library. main(0) returns the table, main(1) runs four
   frames, fills results[] and returns the number of self-check failures. */
#include "klvr_guest.h"

typedef struct {
  short vx, vy, vz, pad;
} SVECTOR;
typedef struct {
  int vx, vy, vz, pad;
} VECTOR;
typedef struct {
  short m[3][3];
  short pad;
  int t[3];
} MATRIX;

#define STUB __attribute__((noipa))

STUB void InitGeom(void) {}
STUB void SetGeomScreen(int h) { (void)h; }
STUB void SetGeomOffset(int x, int y) {
  (void)x;
  (void)y;
}
STUB MATRIX* RotMatrix(SVECTOR* r, MATRIX* m) {
  (void)r;
  return m + 1;
}
STUB MATRIX* TransMatrix(MATRIX* m, VECTOR* v) {
  (void)v;
  return m + 1;
}
STUB void SetRotMatrix(MATRIX* m) { (void)m; }
STUB void SetTransMatrix(MATRIX* m) { (void)m; }
STUB int RotTransPers(SVECTOR* v, int* sxy, int* p, int* flag) {
  (void)v;
  (void)sxy;
  (void)p;
  (void)flag;
  return -1;
}
STUB int RotTransPers4(SVECTOR* v0, SVECTOR* v1, SVECTOR* v2, SVECTOR* v3, int* sxy0, int* sxy1, int* sxy2,
                       int* sxy3, int* p, int* flag) {
  (void)v0;
  (void)v1;
  (void)v2;
  (void)v3;
  (void)sxy0;
  (void)sxy1;
  (void)sxy2;
  (void)sxy3;
  (void)p;
  (void)flag;
  return -1;
}
STUB int RotAverageNclip4(SVECTOR* v0, SVECTOR* v1, SVECTOR* v2, SVECTOR* v3, int* sxy0, int* sxy1, int* sxy2,
                          int* sxy3, int* p, int* otz, int* flag) {
  (void)v0;
  (void)v1;
  (void)v2;
  (void)v3;
  (void)sxy0;
  (void)sxy1;
  (void)sxy2;
  (void)sxy3;
  (void)p;
  (void)otz;
  (void)flag;
  return -1;
}
STUB int NormalClip(int sxy0, int sxy1, int sxy2) {
  (void)sxy0;
  (void)sxy1;
  (void)sxy2;
  return -1;
}

/* (entry, call number) pairs, ended by 0. */
const u32 stub_table[] = {
    (u32)InitGeom,
    119,
    (u32)SetGeomScreen,
    120,
    (u32)SetGeomOffset,
    121,
    (u32)RotMatrix,
    129,
    (u32)TransMatrix,
    132,
    (u32)SetRotMatrix,
    131,
    (u32)SetTransMatrix,
    133,
    (u32)RotTransPers,
    105,
    (u32)RotTransPers4,
    107,
    (u32)RotAverageNclip4,
    111,
    (u32)NormalClip,
    103,
    0,
    0,
};

static SVECTOR verts[8] = {
    {-100, -100, -100, 0}, {100, -100, -100, 0}, {100, 100, -100, 0}, {-100, 100, -100, 0},
    {-100, -100, 100, 0},  {100, -100, 100, 0},  {100, 100, 100, 0},  {-100, 100, 100, 0},
};
/* Outline order of each face; faces 2k and 2k + 1 are opposite. */
static const u8 faces[6][4] = {
    {0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7},
};

/* Per frame and face: nclip, otz of RotTransPers4, four points. */
int results[4][6][6];

int main(int mode) {
  if (mode == 0) return (int)stub_table;
  int failures = 0;
  InitGeom();
  SetGeomScreen(320);
  SetGeomOffset(240, 136);
  for (int f = 0; f < 4; ++f) {
    SVECTOR ang = {(short)(f * 150), (short)(f * 400 + 100), (short)(f * 75), 0};
    VECTOR pos = {f * 10, -f * 5, 600, 0};
    MATRIX m;
    m.pad = 0x7777;
    if (RotMatrix(&ang, &m) != &m) ++failures;
    if (TransMatrix(&m, &pos) != &m) ++failures;
    if (m.pad != 0x7777) ++failures;
    SetRotMatrix(&m);
    SetTransMatrix(&m);
    for (int i = 0; i < 6; ++i) {
      const u8* q = faces[i];
      int s[4], t[4], p = 5, otz = 0x5A5A, flag = 6;
      int nc = RotAverageNclip4(&verts[q[0]], &verts[q[1]], &verts[q[2]], &verts[q[3]], &s[0], &s[1], &s[2],
                                &s[3], &p, &otz, &flag);
      if (p != 0 || flag != 0 || otz != 0x5A5A) ++failures;
      if (nc != NormalClip(s[0], s[1], s[2])) ++failures;
      p = 7;
      flag = 8;
      int z = RotTransPers4(&verts[q[0]], &verts[q[1]], &verts[q[2]], &verts[q[3]], &t[0], &t[1], &t[2],
                            &t[3], &p, &flag);
      if (p != 0 || flag != 0) ++failures;
      for (int k = 0; k < 4; ++k)
        if (s[k] != t[k]) ++failures;
      int one;
      p = flag = 9;
      RotTransPers(&verts[q[2]], &one, &p, &flag);
      if (one != t[2] || p != 0 || flag != 0) ++failures;
      results[f][i][0] = nc;
      results[f][i][1] = z;
      for (int k = 0; k < 4; ++k) results[f][i][2 + k] = t[k];
    }
  }
  return failures;
}
