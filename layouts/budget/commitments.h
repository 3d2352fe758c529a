#pragma once
// Shared pieces of the commitment and liquidation writers (commitments.cpp, liquidations.cpp).
#include "generator/file_writer.h"

#include <string>
#include <string_view>

namespace korval::layouts {

// The movements of the run's bimester: the entity's court code, the first and the last day of the
// two months of the fiscal year, in that order (MES1 and MES2 are always consecutive months).
db::Params bimester_params(const gen::RunValues& v);

// "MÓDULO CONTAS - LIQUIDAÇÃO \r (EMPENHO Nº <nempg>)": where a liquidation is fixed.
std::string hint_liquidacao(std::string_view nempg);

// The liquidation writers (liquidations.cpp).
void AMMLIQUIDACAO(gen::FileWriter& w);
void AMMESTORNOLIQUIDACAO(gen::FileWriter& w);
void AMMLIQUIDACAODERAP(gen::FileWriter& w);
void AMMESTORNOLIQUIDACAODERAP(gen::FileWriter& w);
void AMMLIQUIDACAOXDOCUMENTOFISCAL(gen::FileWriter& w);
void AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL(gen::FileWriter& w);
void AMMLIQUIDACAODERAPXDOCUMENTOFISCAL(gen::FileWriter& w);
void AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL(gen::FileWriter& w);

} // namespace korval::layouts
