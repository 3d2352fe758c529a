#pragma once
// The licitation files of licitation_links.cpp, registered with the others in licitations.cpp.
#include "generator/file_writer.h"

namespace korval::layouts {

void ammLicitacaoXFuncionalProgramatica(gen::FileWriter& w);
void AMMCERTIFICADOREGULARIDADE2007(gen::FileWriter& w);
void AMMCOMPOSICAOCOMISSAOLICITACAO(gen::FileWriter& w);
void AMMLICITACAOXCONVENIO(gen::FileWriter& w);
void AMMCOMISSAOLICITACAO(gen::FileWriter& w);
void AMMQUADROSOCEMPRESA(gen::FileWriter& w);

} // namespace korval::layouts
