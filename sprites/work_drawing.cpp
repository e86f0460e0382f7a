// Drawing on the work surface from outside the redraw passes, and the areas it leaves that the
// passes must repaint as a whole repaint would.
#include "sprites/work_drawing.h"

#include "sprites/sprite_frame.h"
#include "sprites/sprite_overlaps.h"
#include "sprites/sprite_redraw.h"
#include "window/dirty_list.h"

namespace orv::sprites {

namespace {

// Enough for the few calls a program makes between two frames; beyond it areas are merged,
// which repaints more but never less.
constexpr size_t kMostDrawnAreas = 32;

int64_t Area(const RECT& r) { return (int64_t{r.right} - r.left) * (int64_t{r.bottom} - r.top); }

// Whether a sprite left alone this frame covers part of the area: there the work surface may
// still show what a later whole repaint of that sprite would wipe.
bool LeftAloneOver(SpritePoolHead* head, SpriteIndex* index, const RECT& area) {
    auto leftAlone = [&](const Sprite* s) {
        return !Skipped(s) && !Touched(s) &&
               ((HasSavedArea(s) && RectsOverlap(s->savedArea, area)) || RectsOverlap(s->displayed.rect, area));
    };
    if (index->Near(area, index->found)) {
        for (const Sprite* s : index->found)
            if (leftAlone(s)) return true;
        return false;
    }
    for (const Sprite* s = head->first; s; s = s->next)
        if (leftAlone(s)) return true;
    return false;
}

}  // namespace

void SpriteIndex::NoteDrawn(const RECT& drawn) {
    const RECT area = orv::NormalisedRect(drawn);
    if (orv::IsEmptyRect(area)) return;
    for (const RECT& r : drawnAreas)
        if (orv::RectContains(r, area)) return;
    if (drawnAreas.size() < kMostDrawnAreas) {
        drawnAreas.push_back(area);
        return;
    }
    // Full: the entry that grows least takes it in.
    size_t best = 0;
    int64_t growth = INT64_MAX;
    for (size_t i = 0; i < drawnAreas.size(); ++i) {
        const int64_t g = Area(orv::RectUnion(drawnAreas[i], area)) - Area(drawnAreas[i]);
        if (g < growth) growth = g, best = i;
    }
    drawnAreas[best] = orv::RectUnion(drawnAreas[best], area);
}

void DrawingOnWork(WindowContext* window, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work || DriverMode(work)) return;
    SpriteIndex* index = IndexOf(head);
    if (!index) return;
    const RECT area = orv::NormalisedRect(orv::ClampedRect(left, top, right, bottom));
    if (orv::IsEmptyRect(area)) return;
    if (index->erased && !index->drawing) {
        // Between the passes: a sprite the erase pass left for the draw pass to repaint in part
        // would have been erased before this drawing. It is erased whole now and repainted whole.
        auto settle = [&](Sprite* s) {
            if (!index->Deferred(s) || !RectsOverlap(s->savedArea, area)) return;
            EraseDeferred(window, s);
            index->damage.Mark(s->savedArea);
            index->Defer(s, false);
        };
        // A saved area lies within the displayed rectangle, which the grid files the sprite under.
        if (index->Near(area, index->found)) {
            for (Sprite* s : index->found) settle(s);
        } else {
            for (Sprite* s = head->first; s; s = s->next) settle(s);
        }
    }
    index->NoteDrawn(area);
}

void DrawnOnWork(WindowContext* window, const RECT& area) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work || DriverMode(work)) return;
    if (SpriteIndex* index = IndexOf(head)) index->NoteDrawn(area);
}

void LeftOnWork(WindowContext* window, const RECT& area) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work || DriverMode(work)) return;
    SpriteIndex* index = IndexOf(head);
    if (!index) return;
    // Between the passes the sprites left for the draw pass are erased there too, as the erase
    // pass would have erased them whole.
    if (index->erased) index->damage.Mark(orv::NormalisedRect(area));
    index->NoteDrawn(area);
}

void ForgetRepaintedAreas(SpritePoolHead* head, SpriteIndex* index) {
    auto& areas = index->drawnAreas;
    for (size_t i = 0; i < areas.size();) {
        if (LeftAloneOver(head, index, areas[i])) {
            ++i;
        } else {
            areas[i] = areas.back();
            areas.pop_back();
        }
    }
}

}  // namespace orv::sprites
