// cSurfaceObject: lifecycle, implementation management, information, origin and clipping.
#include <new>

#include "orvane/surface.h"
#include "platform/diag.h"
#include "surface/prototype_registry.h"
#include "surface/surface_classes.h"

namespace {

// An empty object points at the shared error surface instead of null, which is why the methods
// below call through implementation without a null test.
inline bool IsError(const cSurfaceImplementation* impl) { return impl == orv::ErrorSurface(); }

// Lets go of the current implementation and leaves the object empty.
inline void Drop(cSurfaceObject* s) {
    // The error surface is shared by the empty objects and is not theirs to release. Resetting the
    // pointer afterwards makes a second Drop harmless.
    if (!IsError(s->implementation)) s->implementation->Release();
    s->implementation = orv::ErrorSurface();
}

}  // namespace

cSurfaceObject::cSurfaceObject() : implementation(orv::ErrorSurface()), originX(0), originY(0), status(0) {}

cSurfaceObject::~cSurfaceObject() {
    // The implementation is notified before Drop, while this object still holds its reference. The
    // error surface gets this call too.
    implementation->OnObjectDestroyed(0, this, 0);
    Drop(this);
}

cSurfaceObject& cSurfaceObject::operator=(const cSurfaceObject& source) {
    // A failed copy leaves this object empty, and the operator has no way to report it; IsValid
    // tells afterwards.
    if (this != &source) CopyFrom(const_cast<cSurfaceObject*>(&source), -1, -1);
    return *this;
}

cSurfaceImplementation* cSurfaceObject::Create(int width, int height, cSurfaceObject* prototype) {
    // The old implementation goes before the prototype is read, so a failed Create leaves the
    // object empty, and an object passed as its own prototype has only the error surface to offer.
    Drop(this);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // The lookup may replace the caller's prototype or give null, so both results are handled
    // below.
    prototype = orv::PrototypeForSize(prototype, width, height);
    cSurfaceImplementation* made = prototype ? prototype->implementation->CreateSimilar(width, height) : nullptr;
    status = SURFACE_OK;
    if (!made) {
        status = SURFACE_ERR_NOMEM;
        // This case must return first, since the next message reads the depth from the prototype.
        if (!prototype) return ORV_REFUSE(kSurface, "Create: no prototype for a %dx%d surface", width, height);
        return ORV_REFUSE(kSurface, "Create: the prototype (depth %d) made no %dx%d surface", prototype->GetDepth(),
                          width, height);
    }
    implementation = made;
    return made;
}

cSurfaceImplementation* cSurfaceObject::CopyFrom(cSurfaceObject* source, int width, int height) {
    cSurfaceImplementation* made = nullptr;
    // A null source and an empty one are both treated as the error surface; only the final message
    // tells them apart.
    cSurfaceImplementation* from = source ? source->implementation : orv::ErrorSurface();
    if (!IsError(from)) {
        BOOL copied = 0;
        // One -1 is enough to select the source's own size: (-1, 50) copies a 200x100 source as
        // 200x100, without stretching.
        if (width == -1 || height == -1) {
            made = from->CreateSimilar(from->width, from->height);
            if (made)
                copied = from->Blit(made, 0, 0, 0, 0, from->width, from->height, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA);
        } else {
            // Sizes below 1 would reach the allocation formulas; raise them as Create does.
            if (width < 1) width = 1;
            if (height < 1) height = 1;
            made = from->CreateSimilar(width, height);
            if (made) copied = from->Stretch(made, 0, 0, width, height, 0, 0, from->width, from->height, 0, 0, 0, 4);
        }
        // A surface whose pixels could not be copied is no copy: the call fails as when it
        // cannot be made, instead of handing back undefined pixels.
        if (made && !copied) {
            made->Release();
            made = nullptr;
        }
        if (!made) {
            status = SURFACE_ERR_NOMEM;
            ORV_SAY(kSurface, "CopyFrom: no copy of the %dx%d source could be made", from->width, from->height);
        }
    }

    // The old implementation is let go only now because source may be this very object, whose
    // pixels were needed for the copy. It is dropped on failure as well.
    Drop(this);
    if (made) implementation = made;
    if (!made && IsError(from))
        return ORV_REFUSE(kSurface, "CopyFrom: source is %s", source ? "an empty surface" : "null");

    return made;
}

int cSurfaceObject::Clear() {
    Drop(this);
    status = SURFACE_OK;
    return 0;
}

// Unlike Clear, this leaves status as it was.
void cSurfaceObject::ReleaseImplementation() { Drop(this); }

cSurfaceObject* cSurfaceObject::NewSurface() { return new (std::nothrow) cSurfaceObject(); }

void cSurfaceObject::DeleteSurface(cSurfaceObject* object) { delete object; }

void cSurfaceObject::DeleteOther(cSurfaceObject* other) {
    // Suits the result of GetSharedSurface, which may be the object itself and must then survive.
    if (other && other != this) delete other;
}

void cSurfaceObject::SetImplementation(cSurfaceObject* object, cSurfaceImplementation* fresh) {
    if (!object || fresh == object->implementation) return;
    Drop(object);
    // The object takes over the caller's reference: none is added here, and a later Drop releases
    // it. A null fresh leaves the object empty.
    if (fresh) object->implementation = fresh;
}

cSurfaceImplementation* cSurfaceObject::GetImplementation(cSurfaceObject* object) {
    // Null comes back only for a null object; an empty one yields the error surface.
    return object ? object->implementation : nullptr;
}

cSurfaceObject* cSurfaceObject::GetSharedSurface() {
    cSurfaceImplementation* shared = implementation->GetSharedInstance();
    // When the implementation is its own shared instance no holder is made, so the caller must
    // compare the result with this object before deleting it.
    if (shared == implementation) return this;
    cSurfaceObject* holder = NewSurface();
    if (holder && shared) holder->implementation = shared;
    return holder;
}

BOOL cSurfaceObject::IsValid() { return !IsError(implementation); }

int cSurfaceObject::GetWidth() { return implementation->width; }
int cSurfaceObject::GetHeight() { return implementation->height; }
int cSurfaceObject::GetDepth() { return implementation->depth; }

BOOL cSurfaceObject::GetInfo(int* width, int* height, int* depth) {
    if (width) *width = implementation->width;
    if (height) *height = implementation->height;
    if (depth) *depth = implementation->depth;
    // The sizes are written even for an empty object, so the return value decides whether they
    // describe a real surface.
    return IsValid();
}

BOOL cSurfaceObject::IsPalettized() { return implementation->depth <= 8; }
int cSurfaceObject::GetRowStep() { return implementation->rowStep; }

int cSurfaceObject::GetSurfaceKind() {
    // Both driver generations fold into the same kinds; GetDriverCode tells them apart. Types not
    // listed count as memory surfaces.
    switch (implementation->GetType()) {
        case SURFACE_TYPE_DIBSECTION: case SURFACE_TYPE_DRIVER_DIBSECTION: return SURFACE_KIND_DIBSECTION;
        case SURFACE_TYPE_DIBDC: return SURFACE_KIND_DIBDC;
        case SURFACE_TYPE_DRIVER5_SCREEN: case SURFACE_TYPE_DRIVER6_SCREEN: return SURFACE_KIND_DRIVER_SCREEN;
        case SURFACE_TYPE_DRIVER5_BUFFER: case SURFACE_TYPE_DRIVER6_BUFFER: return SURFACE_KIND_DRIVER_BUFFER;
        case SURFACE_TYPE_DRIVER5_COPY_TARGET: case SURFACE_TYPE_DRIVER6_COPY_TARGET:
            return SURFACE_KIND_DRIVER_COPY_TARGET;
        case SURFACE_TYPE_DRIVER5_IMAGE: case SURFACE_TYPE_DRIVER6_IMAGE: return SURFACE_KIND_DRIVER_IMAGE;
        default: return SURFACE_KIND_MEMORY;
    }
}

int cSurfaceObject::GetDriverCode() {
    int type = implementation->GetType();
    // The range tests rely on the screen, buffer, copy target and image types of one driver being
    // numbered together, with screen first and image last.
    if (type >= SURFACE_TYPE_DRIVER5_SCREEN && type <= SURFACE_TYPE_DRIVER5_IMAGE) return orv::kDriverCode5;
    if (type >= SURFACE_TYPE_DRIVER6_SCREEN && type <= SURFACE_TYPE_DRIVER6_IMAGE) return orv::kDriverCode6;
    return 0;
}

void cSurfaceObject::CopyDisplayStateFrom(cSurfaceObject* other) {
    // Kind and driver must both match, because equal kinds can come from different drivers. A
    // mismatch is ignored silently.
    if (!other || other->GetSurfaceKind() != GetSurfaceKind() || other->GetDriverCode() != GetDriverCode()) return;
    implementation->CopyDisplayState(other->implementation);
}

void cSurfaceObject::GetOrigin(int* x, int* y) {
    if (x) *x = originX;
    if (y) *y = originY;
}

void cSurfaceObject::GetOrigin(POINT* point) {
    if (point) {
        point->x = originX;
        point->y = originY;
    }
}

void cSurfaceObject::SetOrigin(int x, int y) {
    if (implementation->UsesDeviceOrigin() == 1) implementation->SetOrigin(x, y);
    originX = x;
    originY = y;
}

void cSurfaceObject::OffsetOrigin(int dx, int dy) {
    originX += dx;
    originY += dy;
    // The implementation is given the new total, not the offset, so the sums must be done first.
    if (implementation->UsesDeviceOrigin() == 1) implementation->SetOrigin(originX, originY);
}

void cSurfaceObject::GetClipRect(int* x, int* y, int* width, int* height) {
    int cx = 0, cy = 0, cw = 0, ch = 0;
    implementation->GetClipRect(&cx, &cy, &cw, &ch);
    // Logical is pixel plus origin: with origin (10, 20), a clip starting at pixel (0, 0) is
    // reported at (10, 20), and SetClipRect subtracts the same origin again. The size is
    // unaffected.
    if (x) *x = cx + originX;
    if (y) *y = cy + originY;
    if (width) *width = cw;
    if (height) *height = ch;
}

void cSurfaceObject::SetClipRect(int x, int y, int width, int height) {
    implementation->SetClipRect(x - originX, y - originY, width, height);
}

void cSurfaceObject::ResetClipRect() { implementation->ResetClipRect(); }
