/*
 * Both tables are constant-initialised, so static initialisers in other units can already read
 * them through the two accessors, whatever the order.
 */
#include "blit/kernels/stretch_row_tables.h"

#include "blit/kernels/stretch_rows.h"

namespace orv::kernels {

namespace {

constinit const StretchRowTables kReference = MakeReferenceStretchRows();
constinit const StretchRowTables kMapped = MakeMappedStretchRows();

}  // namespace

const StretchRowTables& ReferenceStretchRows() { return kReference; }
const StretchRowTables& MappedStretchRows() { return kMapped; }

}  // namespace orv::kernels
