/*
 * Softens the outline of a shape already copied to the destination. SmoothEdges chooses a
 * neighbourhood function and its value, and BlitCallback calls that function with 3 x 3 blocks.
 * The destination colours come from a copy taken before the first write, so smoothed pixels never
 * feed their neighbours.
 */
#include "blit/edge_smoothing.h"

#include "blit/scoped_surfaces.h"

namespace orv {

namespace {

// Centre 12, edges 2, corners 1: 24 in all.
constexpr int kWeights[9] = {1, 2, 1, 2, 12, 2, 1, 2, 1};

OrvColour Smooth(const OrvColour* d, const OrvColour* s, OrvColour uncovered) {
    // Only an uncovered pixel with covered neighbours on one side horizontally and one side
    // vertically changes.
    if (s[4] != uncovered || (s[1] == uncovered && s[7] == uncovered) || (s[3] == uncovered && s[5] == uncovered))
        return d[4];
    OrvColour result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int sum = 0;
        for (int k = 0; k < 9; ++k) {
            // An uncovered neighbour counts as the centre colour, keeping the weights at 24. With
            // a centre channel of 0 and only the upper and left neighbours covered, both 240, the
            // result is (2 * 240 + 2 * 240) / 24 = 40.
            OrvColour c = s[k] != uncovered ? d[k] : d[4];
            sum += kWeights[k] * static_cast<int>((c >> shift) & 0xFF);
        }
        result |= static_cast<OrvColour>(sum / 24) << shift;
    }
    return result;
}

}  // namespace

OrvColour ORVANE_CDECL SmoothNeighbourhood(const OrvColour* d, const OrvColour* s, uint32_t transparent) {
    return Smooth(d, s, transparent);
}

OrvColour ORVANE_CDECL SmoothNeighbourhoodColoured(const OrvColour* d, const OrvColour* s, uint32_t colour) {
    OrvColour replaced[9];
    for (int k = 0; k < 9; ++k) replaced[k] = d[k] == 0 ? colour : d[k];
    return Smooth(replaced, s, 0);
}

void SmoothEdges(cSurfaceImplementation* source, cSurfaceImplementation* destination, int destX, int destY,
                 const DecodedInk& ink) {
    BlitNeighbourhoodFunction function = SmoothNeighbourhood;
    uint32_t value = source->transparentColour;
    // The top byte is ignored: 0xFF000000 counts as no colour.
    if (ink.ink == INK_BLENDFILL && (ink.param & 0xFFFFFFu) != 0) {
        function = SmoothNeighbourhoodColoured;
        value = ink.param & 0xFFFFFFu;
    }
    // The neighbourhoods read single pixels, which the compressed form cannot give.
    TemporarySurface plain(source->IsCompressed() ? source->CreateSimilar(source->width, source->height) : nullptr);
    cSurfaceImplementation* from = source;
    if (source->IsCompressed()) {
        if (!plain || !source->Blit(plain.get(), 0, 0, 0, 0, source->width, source->height, BLIT_OPAQUE, 0, 0, 0))
            return;
        from = plain.get();
    }
    // The margin of 1 also visits pixels just outside the source's border, where a shape touching
    // it has its outline.
    from->BlitCallback(destination, destX, destY, 0, 0, from->width, from->height, 3, 3, 1, 1, 1, 1, function, value);
}

}  // namespace orv
