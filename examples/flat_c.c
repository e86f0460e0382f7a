/* Orvane from C: the flat functions, the records and the constants. (The classes, such as
   cSurfaceObject, are C++ only; C holds them by pointer.) Checks each answer. */
#include <stdio.h>
#include <string.h>

#include "orvane.h"

static int failures = 0;

static void check(int ok, const char* what) {
    printf("%-52s %s\n", what, ok ? "ok" : "WRONG");
    if (!ok) ++failures;
}

int main(void) {
    int version = GetLibraryVersion();
    printf("library version %#x\n", version);
    check(version == ORVANE_LIBRARY_VERSION, "GetLibraryVersion matches the header");

    /* Bitmap sizes: rows of a DIB are padded to 4 bytes. */
    check(DIBPitch(9, 24) == 28, "DIBPitch(9, 24) = 28");
    check(DIBSize(9, 5, 24) == 40 + 28 * 5, "DIBSize(9, 5, 24) = header + rows");

    /* A collision mask by hand: 16 x 2, rows of ((16 + 15) >> 4) * 2 = 2 bytes, leftmost pixel in
       bit 0. Row 0 has pixels 0-3 set, row 1 pixel 9. */
    {
        const unsigned char bits[4] = {0x0F, 0x00, 0x00, 0x02};
        check(TestMaskPoint(bits, 3, 0, 16, 2) == 1 && TestMaskPoint(bits, 4, 0, 16, 2) == 0,
              "TestMaskPoint finds pixel 3, not pixel 4");
        check(TestMaskRect(bits, 16, 2, 8, 0, 4, 2) == 1 && TestMaskRect(bits, 16, 2, 10, 0, 6, 2) == 0,
              "TestMaskRect (x, y, width, height)");
    }

    /* A 10 x 4 box turned a quarter: RotateRect keeps left and top, right and bottom become the
       turned size. */
    {
        RECT box = {0, 0, 10, 4};
        RotateRect(&box, NULL, NULL, 90.0f);
        check(box.right == 4 && box.bottom == 10, "RotateRect by 90 degrees gives 4 x 10");
    }

    /* An image bank, from C too: a 4 x 4 image of 32 bits whose alpha plane leaves only the left
       column solid. The mask built from it holds exactly that column. */
    {
        unsigned char pixels[4 * 4 * 4 + 4 * 4];
        unsigned char* alpha = pixels + 4 * 4 * 4;
        AppContext* app = CreateAppContext(GetModuleHandleA(NULL), NULL);
        int handle, x, y, right = 1;
        const CollisionMask* mask;
        memset(pixels, 0x80, 4 * 4 * 4);
        for (y = 0; y < 4; ++y)
            for (x = 0; x < 4; ++x) alpha[y * 4 + x] = x == 0 ? 255 : 0;
        check(app != NULL, "CreateAppContext");
        if (!app) return 1;
        SetDisplayFormat(app, ORV_CODE_32BIT);
        handle = AddImage(app, 4, 4, 0, 0, 0, 0, 0, ORV_CODE_32BIT | ADDIMAGE_ALPHA, pixels, NULL);
        check(handle > 0, "AddImage gives a handle");
        check(ImageDataSize(4, 4, ORV_CODE_32BIT | ADDIMAGE_ALPHA) == 4 * 4 * 4 + 4 * 4,
              "ImageDataSize: pixels and alpha plane");
        mask = GetImageMask(app, handle, 0);
        check(mask != NULL && mask->width == 4 && mask->height == 4, "GetImageMask: 4 x 4");
        if (mask)
            for (y = 0; y < 4; ++y)
                for (x = 0; x < 4; ++x)
                    if (TestMaskPoint(COLLISION_MASK_BITS(mask), x, y, 4, 4) != (x == 0)) right = 0;
        check(mask && right, "the mask holds the solid column only");
        DestroyAppContext(app);
    }

    /* The library's allocator: MemAlloc returns 1 and writes the block. */
    {
        void* block = NULL;
        check(MemAlloc(100, &block) == 1 && block && MemSize(block) >= 100, "MemAlloc and MemSize");
        MemFree(&block);
        check(block == NULL, "MemFree clears the pointer");
    }

    printf("%s\n", failures ? "WRONG RESULTS" : "all results as expected");
    return failures ? 1 : 0;
}
