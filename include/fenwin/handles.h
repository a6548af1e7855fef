#ifndef FENWIN_HANDLES_H
#define FENWIN_HANDLES_H

/* Opaque handles of the raster layer, usable from C and C++. In C++ a handle is a pointer
   to the object itself (fenwin::Bitmap* and so on); in C it is a pointer to an incomplete
   struct of the same address, so either side can pass it through the other. NULL is no
   object. */

#ifdef __cplusplus
#pragma GCC visibility push(default)
namespace fenwin {
class GdiObject;
class Bitmap;
class Pen;
class Brush;
class Font;
class Region;
class DeviceContext;
} // namespace fenwin
#pragma GCC visibility pop
typedef fenwin::GdiObject* FwObject;
typedef fenwin::Bitmap* FwBitmap;
typedef fenwin::Pen* FwPen;
typedef fenwin::Brush* FwBrush;
typedef fenwin::Font* FwFont;
typedef fenwin::Region* FwRegion;
typedef fenwin::DeviceContext* FwDC;
#else
typedef struct FwObjectTag* FwObject;
typedef struct FwBitmapTag* FwBitmap;
typedef struct FwPenTag* FwPen;
typedef struct FwBrushTag* FwBrush;
typedef struct FwFontTag* FwFont;
typedef struct FwRegionTag* FwRegion;
typedef struct FwDCTag* FwDC;
#endif

#endif
