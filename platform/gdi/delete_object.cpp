// DeleteObject, which asks both tables: the drawing objects' and the device
// contexts'.  Deleting a stock object is harmless and does nothing; deleting
// one that a device context still holds is refused, as the old GDI refused
// it, so the context never draws with freed memory.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"

BOOL DeleteObject(HGDIOBJ object) {
  if (platform::gdi::KindOf(object) == platform::gdi::ObjectKind::None) return FALSE;
  if (platform::gdi::IsStockObject(object)) return TRUE;
  if (platform::gdi::IsSelectedAnywhere(object)) return FALSE;
  platform::gdi::FreeObject(object);
  return TRUE;
}
