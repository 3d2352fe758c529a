// This family's part of the large data set of the benchmarks.
#include "sample/work_folder.h"

namespace korval {

void fill_large_ldo_annexes(const db::Connection&, int) {}

} // namespace korval
