// The LDO annexes' part of the large data set: the monthly expense schedule of every budget line of
// the large projects (one twelfth of the line a month, rising towards the end of the year) and the
// units of measure of their projects and activities.
#include "sample/work_folder.h"

namespace korval {

void fill_large_ldo_annexes(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    db.execute(
        "UPDATE OR INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (SIGLA)");
    db.execute(R"(
INSERT INTO CRODES (EMPRESA, VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO,
                    VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO)
SELECT EMPRESA, VINCODIGO, DOTAC * 0.07, DOTAC * 0.07, DOTAC * 0.08, DOTAC * 0.08, DOTAC * 0.08, DOTAC * 0.08,
       DOTAC * 0.08, DOTAC * 0.08, DOTAC * 0.09, DOTAC * 0.09, DOTAC * 0.10, DOTAC * 0.10
FROM DESORC WHERE PROJATIV >= '4000' AND PROJATIV < '9999')");
}

} // namespace korval
