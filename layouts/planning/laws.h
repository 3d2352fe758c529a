#pragma once
// The laws and acts of the plans, their annexes and the public hearings (writers of the planning
// family, registered in plans.cpp).
#include "generator/file_writer.h"

namespace korval::layouts::planning {

void lei_ato_ppa(gen::FileWriter& w);
void lei_ato_ldo(gen::FileWriter& w);
void lei_ato_pms(gen::FileWriter& w);
void lei_ato_eca(gen::FileWriter& w);
void lei_ato(gen::FileWriter& w);
void anexo_lei_ato(gen::FileWriter& w);
void audiencia_publica(gen::FileWriter& w);

} // namespace korval::layouts::planning
