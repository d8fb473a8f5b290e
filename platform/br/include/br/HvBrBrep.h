#pragma once

#include <br/HvIBrEntity.h>

// A client's way into a boundary representation. It only points at the entities, and must not outlive them.
class HV_EXPORT HvBrBrep {
public:
    // Takes the answer of HvIBrFile::getIBr.
    void set(void* file) { m_file = static_cast<HvIBrFile*>(file); }
    bool isNull() const { return !m_file; }

    // All of a kind; none while this is null.
    HvArray<HvIBrBrep*> bodies() const;
    HvArray<HvIBrComplex*> complexes() const;
    HvArray<HvIBrShell*> shells() const;
    HvArray<HvIBrFace*> faces() const;
    HvArray<HvIBrEdge*> edges() const;
    HvArray<HvIBrVertex*> vertices() const;

    static HvArray<HvIBrShell*> shellsOf(HvIBrComplex& complex);
    static HvArray<HvIBrFace*> facesOf(HvIBrShell& shell);
    static HvArray<HvIBrLoop*> loopsOf(HvIBrFace& face);
    static HvArray<HvIBrCoedge*> coedgesOf(HvIBrLoop& loop);
    static HvArray<HvIBrCoedge*> coedgesOf(HvIBrEdge& edge);

private:
    HvIBrFile* m_file = nullptr;
};
