// Copies of an implementation share its pixels and alpha plane: destroying the copy and the
// original must release the palette once each and free the owned alpha buffer exactly once.
// Run under AddressSanitizer, which reports a double free or a leaked buffer.
#include <gtest/gtest.h>

#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"

namespace {

// An implementation that owns nothing beyond the base fields, so only those decide what is freed.
class Probe : public cSurfaceImplementation {
public:
    Probe() = default;
    Probe(const Probe&) = default;
    Probe& operator=(const Probe&) = default;
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override { return orv::DestroySurface(this, flags); }
    cSurfaceImplementation* CreateSimilar(int, int) override { return nullptr; }
};

// An 8-bit probe with a palette of its own colours and an owned, marked alpha plane.
Probe* MakeProbe(uint8_t shade) {
    auto* p = new Probe();
    p->InitPrototype(8);
    p->width = 5;
    p->height = 3;
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[255];
    } description = {};
    description.header.palVersion = 0x300;
    description.header.palNumEntries = 1;
    description.header.palPalEntry[0] = PALETTEENTRY{shade, shade, 0, 0};
    p->SetLogPalette(&description.header, 0);
    if (uint8_t* alpha = p->CreateAlphaBuffer()) alpha[0] = shade;
    return p;
}

TEST(ImplementationCopy, CopyConstructorTakesAPaletteReferenceAndNeverOwnsTheAlphaPlane) {
    Probe* original = MakeProbe(10);
    ASSERT_NE(original->palette, nullptr);
    ASSERT_NE(original->alphaBase, nullptr);
    PaletteObject* palette = AddRefPalette(original->palette);  // to watch its count
    const int references = palette->references;

    auto* copy = new Probe(*original);
    EXPECT_EQ(copy->palette, palette);
    EXPECT_EQ(palette->references, references + 1);
    EXPECT_EQ(copy->alphaFirstRow, original->alphaFirstRow) << "the plane is shared, not copied";
    EXPECT_EQ(copy->flags & SURFACE_FLAG_OWNS_ALPHA, 0u);
    EXPECT_NE(original->flags & SURFACE_FLAG_OWNS_ALPHA, 0u);

    copy->Release();
    EXPECT_EQ(palette->references, references);
    EXPECT_EQ(original->alphaFirstRow[0], 10) << "the original's plane outlives the copy";
    original->Release();
    EXPECT_EQ(palette->references, references - 1);
    ReleasePalette(palette);
}

TEST(ImplementationCopy, AssignmentSwapsReferencesAndFreesOnlyWhatItOwned) {
    Probe* target = MakeProbe(20);
    Probe* source = MakeProbe(30);
    PaletteObject* oldPalette = AddRefPalette(target->palette);
    PaletteObject* newPalette = AddRefPalette(source->palette);
    const int oldReferences = oldPalette->references, newReferences = newPalette->references;

    *target = *source;  // frees the target's own plane (a leak otherwise) and takes the source's palette
    EXPECT_EQ(target->palette, newPalette);
    EXPECT_EQ(oldPalette->references, oldReferences - 1);
    EXPECT_EQ(newPalette->references, newReferences + 1);
    EXPECT_EQ(target->alphaFirstRow, source->alphaFirstRow);
    EXPECT_EQ(target->flags & SURFACE_FLAG_OWNS_ALPHA, 0u);

    *target = *target;
    EXPECT_EQ(newPalette->references, newReferences + 1) << "self-assignment changes nothing";

    target->Release();
    EXPECT_EQ(source->alphaFirstRow[0], 30);
    source->Release();
    EXPECT_EQ(newPalette->references, newReferences - 1);
    ReleasePalette(oldPalette);
    ReleasePalette(newPalette);
}

TEST(ImplementationCopy, AssigningFromItsOwnCopyKeepsTheOwnership) {
    Probe* owner = MakeProbe(40);
    auto* copy = new Probe(*owner);
    *owner = *copy;  // the same plane: the owner still owns it, or it would leak
    EXPECT_NE(owner->flags & SURFACE_FLAG_OWNS_ALPHA, 0u);
    copy->Release();
    EXPECT_EQ(owner->alphaFirstRow[0], 40);
    owner->Release();
}

}  // namespace
