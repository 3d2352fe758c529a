// This family's part of the large data set of the benchmarks.
#include "sample/work_folder.h"

namespace korval {

void fill_large_assets(const db::Connection&, int) {}

} // namespace korval
