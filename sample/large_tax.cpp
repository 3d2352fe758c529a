// This family's part of the large data set of the benchmarks. The municipal tax files are written from
// the local registers and the tax system's export (the demo's samples, copied into the work folder),
// not from the database: there are no tables to fill.
#include "sample/work_folder.h"

namespace korval {

void fill_large_tax(const db::Connection&, int) {}

} // namespace korval
