#include "view/ExGsBitmapVectorizeView.h"

void ExGsBitmapVectorizeView::ownerDrawDc(const HvGePoint3d&, const HvGeVector3d&, const HvGeVector3d&,
                                          const HvGiSelfGdiDrawable*, bool, bool) {}
