/*
 * Holds the fixed tables that drive a run: the eleven groups with their caption, dispatcher,
 * command-line name and progress steps; every court file in the order it is produced; and the
 * check boxes of a licitation resend. Each table is a constexpr array, either function-local or in
 * an anonymous namespace, so the references, pointers and span handed out stay valid for the whole
 * program and no lookup allocates. Every lookup is a linear scan using exact, case-sensitive
 * string_view comparison. A command-line name reaches its group or box through the *_by_short_name
 * functions, and a writer name reaches its group and position through find_entry.
 */
#include "generator/run_order.h"

#include <algorithm>

namespace korval::gen {

// Built at compile time, so there is no initialisation order to worry about. The entries follow
// the Group enumerators in declaration order, and that array order is the order a run calls the
// groups. The size 11 is part of the return type, so adding a group means changing the enum, this
// array and the header declaration together.
const std::array<GroupInfo, 11>& groups() {
    // The last field of each entry is a literal count of steps for the overall progress bar. It is
    // not counted from kRunOrder, so adding or removing a file in a group leaves it unchanged
    // until it is edited here too.
    static constexpr std::array<GroupInfo, 11> kGroups = {{
        {Group::Orcamento, "Orçamento Financeiro", "GERA_ORCAMENTOFINANCEIRO", "orcamento", 51},
        {Group::Convenios, "Convênios/Auxílios/Programas", "GERA_CONVENIOS", "convenios", 13},
        {Group::Licitacoes, "Licitações", "GERA_LIC", "licitacoes", 15},
        {Group::Contratos, "Contratos", "GERA_CONTRATOS", "contratos", 10},
        {Group::Estatisticas, "Estatísticas", "GERA_ESTATISTICAS", "estatisticas", 6},
        {Group::ObrasPublicas, "Obras Públicas", "GERA_OBRASPUB", "obras", 11},
        {Group::Patrimonio, "Patrimônio", "GERA_PAT", "patrimonio", 3},
        {Group::Planejamento, "Planejamento", "GERA_PLANEJAMENTO", "planejamento", 44},
        {Group::ControleInterno, "Controle Interno", "GERA_CONTROLEINTERNO", "controle", 13},
        {Group::Anuais, "Informações Anuais", "GERA_ANUAIS", "anuais", 16},
        {Group::Lrf, "LRF", "GERA_LRF", "lrf", 10},
    }};
    // The reference is to a function-local static, so callers may keep it, and the string_views
    // inside it, for the life of the program.
    return kGroups;
}

namespace {

// One entry per file, holding the group, position within the group from 1, court table (the file
// is table + ".TXT"), the identifier shown in the file list, the writer, and whether the file is
// produced only when TipoEntidade is "1". Blocks follow the group order of groups(), and positions
// run 1, 2, 3… within each block. Run order is the array order, not identifier order: identifiers
// such as "01" recur across groups, and Planejamento lists "40" and "41" before "06". Writers must
// be written exactly as here, since find_entry compares them case-sensitively.
constexpr RunEntry kRunOrder[] = {
    // GERA_ORCAMENTOFINANCEIRO
    {Group::Orcamento, 1, "ammFonteReceita", "00", "AMMFONTERECEITA", false},
    {Group::Orcamento, 2, "ammOrgao", "16", "AMMORGAO", false},
    {Group::Orcamento, 3, "ammUnidade", "02", "ammUnidade", false},
    {Group::Orcamento, 4, "ammPrograma", "03", "AMMPROGRAMA", false},
    {Group::Orcamento, 5, "ammProjetoAtividade", "04", "AMMPROJETOATIVIDADE", false},
    {Group::Orcamento, 6, "ammPlanoContabil", "05", "ammPlanoContabil", false},
    {Group::Orcamento, 7, "ammNaturezaDespesa", "06", "ammNaturezaDespesa", false},
    {Group::Orcamento, 8, "ammNaturezaReceita", "07", "AMMNATUREZARECEITA", false},
    {Group::Orcamento, 9, "ammContaBancaria", "08", "AMMCONTABANCARIA", false},
    {Group::Orcamento, 10, "ammContaBancariaXContaContabil2006", "09", "ammContaBancariaXContaContabil2006",
     false},
    {Group::Orcamento, 11, "ammPrevInicialReceita", "11", "ammPrevInicialReceita", false},
    {Group::Orcamento, 12, "ammPrevInicialDespesa", "12", "ammPrevInicialDespesa", false},
    {Group::Orcamento, 13, "ammPrevAtualizadaReceita", "13", "AMMPREVATUALIZADARECEITA", false},
    {Group::Orcamento, 14, "ammRealizacaoReceita", "14", "AMMREALIZACAORECEITA", false},
    {Group::Orcamento, 15, "ammEmpenho", "15", "ammEmpenho", false},
    {Group::Orcamento, 16, "ammEstornoEmpenho", "16", "AMMESTORNOEMPENHO", false},
    {Group::Orcamento, 17, "ammLiquidacao", "17", "AMMLIQUIDACAO", false},
    {Group::Orcamento, 18, "ammEstornoLiquidacao", "18", "AMMESTORNOLIQUIDACAO", false},
    {Group::Orcamento, 19, "ammPagamentoRealizado", "19", "AMMPAGAMENTOREALIZADO", false},
    {Group::Orcamento, 20, "ammEstornoPagamento", "20", "AMMESTORNOPAGAMENTO", false},
    {Group::Orcamento, 21, "ammAtoAlteracaoOrcam", "21", "AMMATOALTERACAOORCAM", false},
    {Group::Orcamento, 22, "ammAlteracaoOrcamentaria", "22", "ammAlteracaoOrcamentaria", false},
    {Group::Orcamento, 23, "ammSldMensalContaContabil", "24", "AMMSLDMENSALCONTACONTABIL", false},
    {Group::Orcamento, 24, "ammDisponibBanco", "25", "AMMDISPONIBBANCO", false},
    {Group::Orcamento, 25, "ammInterferenciaFinanceira", "29", "AMMINTERFERENCIAFINANCEIRA", false},
    {Group::Orcamento, 26, "ammDiarioContabilidade", "33", "AMMDIARIOCONTABILIDADE", false},
    {Group::Orcamento, 27, "ammDiarioTesouraria", "34", "AMMDIARIOTESOURARIA", false},
    {Group::Orcamento, 28, "ammDiarioArrecadacao", "XX", "ammDiarioArrecadaco", false},
    {Group::Orcamento, 29, "ammSldMensalContaDeposito", "37", "AMMSLDMENSALCONTADEPOSITO", false},
    {Group::Orcamento, 30, "ammLiquidacaoXDocumentoFiscal", "38", "AMMLIQUIDACAOXDOCUMENTOFISCAL", false},
    {Group::Orcamento, 31, "ammEstornoLiquidacaoXDocumentoFiscal", "39",
     "AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL", false},
    {Group::Orcamento, 32, "ammControleDiaria", "41", "AMMCONTROLEDIARIA", false},
    {Group::Orcamento, 33, "ammLiquidacaoDeRAP", "42", "AMMLIQUIDACAODERAP", false},
    {Group::Orcamento, 34, "ammLiquidacaoDeRAPXDocumentoFiscal", "43", "AMMLIQUIDACAODERAPXDOCUMENTOFISCAL",
     false},
    {Group::Orcamento, 35, "ammEstornoLiquidacaoDeRAP", "44", "AMMESTORNOLIQUIDACAODERAP", false},
    {Group::Orcamento, 36, "ammEstornoLiquidacaoDeRAPXDocumentoFiscal", "45",
     "AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL", false},
    {Group::Orcamento, 37, "ammBaixaDeRAP", "46", "AMMBAIXADERAP", false},
    {Group::Orcamento, 38, "ammEstornoBaixaDeRAP", "47", "AMMESTORNOBAIXADERAP", false},
    {Group::Orcamento, 39, "ammConciliacaoBancaria", "48", "AMMCONCILIACAOBANCARIA", false},
    {Group::Orcamento, 40, "ammOrdemPagamento", "50", "AMMORDEMPAGAMENTO", false},
    {Group::Orcamento, 41, "ammLeiOrcamentaria", "58", "AMMLEIORCAMENTARIA", true},
    {Group::Orcamento, 42, "ammConsolidacaoOrcamento", "59", "AMMCONSOLIDACAOORCAMENTO", false},
    {Group::Orcamento, 43, "ammLeiOrcamentariaIndiretas", "60", "AMMLEIORCAMENTARIAINDIRETAS", false},
    {Group::Orcamento, 44, "ammLeiAlteracaoOrcamentaria", "61", "ammLeiAlteracaoOrcamentaria", false},
    {Group::Orcamento, 45, "ammDecretoAtualizaOrcamento", "62", "AMMDECRETOATUALIZAORCAMENTO", false},
    {Group::Orcamento, 46, "ammComponenteComissao", "63", "AMMCOMPONENTECOMISSAO", false},
    {Group::Orcamento, 47, "ammCancelamentoDividaFlutuante", "68", "AMMCANCELAMENTODIVIDAFLUTUANTE", false},
    {Group::Orcamento, 48, "ammExecAntOperCredito", "69", "AMMEXECANTOPERCREDITO", false},
    {Group::Orcamento, 49, "ammDividaFundada", "70", "AMMDIVIDAFUNDADA", false},
    {Group::Orcamento, 50, "ammAcompanhamentoDividaFundada", "71", "AMMACOMPANHAMENTODIVIDAFUNDADA", false},
    {Group::Orcamento, 51, "ammArtigoExclusaoCreditoAdicional", "80", "AMMARTIGOEXCLUSAOCREDITOADICIONAL",
     false},
    {Group::Orcamento, 52, "ammControleLimiteCreditoAdicional", "81", "AMMCONTROLELIMITECREDITOADICIONAL",
     false},
    {Group::Orcamento, 53, "ammContrapartidaOpCredito", "82", "AMMCONTRAPARTIDAOPCREDITO", false},
    // GERA_CONVENIOS
    {Group::Convenios, 1, "ammConvenioAuxilio2003", "10", "AMMCONVENIOAUXILIO2003", false},
    {Group::Convenios, 2, "ammRealizacaoMensalConvenio2003", "30", "AMMREALIZACAOMENSALCONVENIO2003", false},
    {Group::Convenios, 3, "ammAplicFinanceiraConvenio2003", "31", "ammAplicFinanceiraConvenio2003", false},
    {Group::Convenios, 4, "ammEstornoRepasseConvenio2003", "32", "AMMESTORNOREPASSECONVENIO2003", false},
    {Group::Convenios, 5, "ammRessarcimentoDevolucaoSaldoConvenio", "53",
     "AMMRESSARCIMENTODEVOLUCAOSALDOCONVENIO", false},
    {Group::Convenios, 6, "ammPgmtoExtraOrcamConvenio2003", "54", "AMMPGMTOEXTRAORCAMCONVENIO2003", false},
    {Group::Convenios, 7, "ammExecucaoRecursosProprios", "72", "AMMEXECUCAORECURSOSPROPRIOS", false},
    {Group::Convenios, 8, "ammTermoAditivoConvenio2003", "73", "AMMTERMOADITIVOCONVENIO2003", false},
    {Group::Convenios, 9, "ammDotacaoEstadualConvenio", "74", "AMMDOTACAOESTADUALCONVENIO", false},
    {Group::Convenios, 10, "ammIntervenienteConvenio", "75", "AMMINTERVENIENTECONVENIO", false},
    {Group::Convenios, 11, "ammDotacaoEstadualAditivoConvenio", "76", "AMMDOTACAOESTADUALADITIVOCONVENIO",
     false},
    {Group::Convenios, 12, "ammCorrelacaoConvenio", "77", "AMMCORRELACAOCONVENIO", false},
    {Group::Convenios, 13, "ammFonteXConvenioAuxilio", "79", "AMMFONTEXCONVENIOAUXILIO", false},
    // GERA_LIC
    {Group::Licitacoes, 1, "ammLicitacao", "01", "ammLicitacao", false},
    {Group::Licitacoes, 2, "ammParticipacaoEmLicitacao", "02", "ammParticipacaoEmLicitacao", false},
    {Group::Licitacoes, 3, "ammMapaPrecosLicitacao", "03", "ammMapaPrecosLicitacao", false},
    {Group::Licitacoes, 4, "ammVencedorLicitacao", "04", "ammVencedorLicitacao", false},
    {Group::Licitacoes, 5, "ammParecerLicitacao", "05", "ammParecerLicitacao", false},
    {Group::Licitacoes, 6, "ammLicitacaoXFuncionalProgramatica", "06", "ammLicitacaoXFuncionalProgramatica",
     false},
    {Group::Licitacoes, 7, "ammCertificadoRegularidade2007", "07", "AMMCERTIFICADOREGULARIDADE2007", false},
    {Group::Licitacoes, 8, "ammComposicaoComissaoLicitacao", "08", "AMMCOMPOSICAOCOMISSAOLICITACAO", false},
    {Group::Licitacoes, 9, "ammLicitacaoXConvenio", "10", "AMMLICITACAOXCONVENIO", false},
    {Group::Licitacoes, 10, "ammReferenciaPreco", "11", "AMMREFERENCIAPRECO", false},
    {Group::Licitacoes, 11, "ammCredenciadoEmLicitacao", "12", "AMMCREDENCIADOEMLICITACAO", false},
    {Group::Licitacoes, 12, "ammComissaoLicitacao", "13", "AMMCOMISSAOLICITACAO", false},
    {Group::Licitacoes, 13, "ammSituacaoLicitacaoExercSeguinte", "15", "AMMSITUACAOLICITACAOEXERCSEGUINTE",
     false},
    {Group::Licitacoes, 14, "ammOrgaoOficialPublicacao", "16", "AMMORGAOOFICIALPUBLICACAO", false},
    {Group::Licitacoes, 15, "ammQuadroSocEmpresa", "17", "AMMQUADROSOCEMPRESA", false},
    // GERA_CONTRATOS
    {Group::Contratos, 1, "ammContrato", "00", "AMMCONTRATO", false},
    {Group::Contratos, 2, "ammFuncionalProgramatica", "01", "AMMFUNCIONALPROGRAMATICA", false},
    {Group::Contratos, 3, "ammAssinaturaContrato", "02", "AMMASSINATURACONTRATO", false},
    {Group::Contratos, 4, "ammConvenioAuxilio_ammContrato", "03", "AMMCONVENIOAUXILIO_AMMCONTRATO", false},
    {Group::Contratos, 5, "ammLoteItemContrato", "04", "AMMLOTEITEMCONTRATO", false},
    {Group::Contratos, 6, "ammCodigoContabilContrato", "05", "AMMCODIGOCONTABILCONTRATO", false},
    {Group::Contratos, 7, "ammAtoContratual", "08", "AMMATOCONTRATUAL", false},
    {Group::Contratos, 8, "ammEfeitoInexecucao", "09", "AMMEFEITOINEXECUCAO", false},
    {Group::Contratos, 9, "ammResponsabilidadeAdministrativa", "10", "ammResponsabilidadeAdministrativa",
     false},
    {Group::Contratos, 10, "ammAlteracaoRazaoSocial", "11", "AMMALTERACAORAZAOSOCIAL", false},
    // GERA_ESTATISTICAS
    {Group::Estatisticas, 1, "ammESTServidor", "01", "AMMESTSERVIDOR", false},
    {Group::Estatisticas, 2, "ammESTEnsino", "03", "AMMESTENSINO", false},
    {Group::Estatisticas, 3, "ammESTRedeAmbulatorial", "04", "AMMESTREDEAMBULATORIAL", false},
    {Group::Estatisticas, 4, "ammESTRedeHospitalar", "05", "AMMESTREDEHOSPITALAR", false},
    {Group::Estatisticas, 5, "ammESTTransporteEscolar", "06", "AMMESTTRANSPORTEESCOLAR", false},
    {Group::Estatisticas, 6, "ammESTGenerica", "07", "AMMESTGENERICA", false},
    // GERA_OBRASPUB
    {Group::ObrasPublicas, 1, "ammLocalidade", "01", "AMMLOCALIDADE", false},
    {Group::ObrasPublicas, 2, "ammIntervencao", "02", "AMMINTERVENCAO", false},
    {Group::ObrasPublicas, 3, "ammIntervencaoART", "03", "AMMINTERVENCAOART", false},
    {Group::ObrasPublicas, 4, "ammIntervencaoMatriculaINSS", "04", "AMMINTERVENCAOMATRICULAINSS", false},
    {Group::ObrasPublicas, 5, "ammCoordenadasGeograficas", "05", "AMMCOORDENADASGEOGRAFICAS", false},
    {Group::ObrasPublicas, 6, "ammAcompanhamento", "06", "AMMACOMPANHAMENTO", false},
    {Group::ObrasPublicas, 7, "ammAcompanhamentoContrato", "07", "AMMACOMPANHAMENTOCONTRATO", false},
    {Group::ObrasPublicas, 8, "ammAcompanhamentoConvenio", "08", "AMMACOMPANHAMENTOCONVENIO", false},
    {Group::ObrasPublicas, 9, "ammAcompanhamentoLicitacao", "09", "AMMACOMPANHAMENTOLICITACAO", false},
    {Group::ObrasPublicas, 10, "ammAcompanhamentoOperCredito", "10", "AMMACOMPANHAMENTOOPERCREDITO", false},
    {Group::ObrasPublicas, 11, "ammLocalidadexBemPatrimonial", "11", "AMMLOCALIDADEXBEMPATRIMONIAL", false},
    // GERA_PAT
    {Group::Patrimonio, 1, "ammBemPatrimonial", "55", "AMMBEMPATRIMONIAL", false},
    {Group::Patrimonio, 2, "ammOperacaoBensPatrimoniais", "56", "AMMOPERACAOBENSPATRIMONIAIS", false},
    {Group::Patrimonio, 3, "ammEmpenhosBensPatrimoniais", "57", "AMMEMPENHOSBENSPATRIMONIAIS", false},
    // GERA_PLANEJAMENTO
    {Group::Planejamento, 1, "AmmLeiAtoPPA", "00", "AMMLEIATOPPA", false},
    {Group::Planejamento, 2, "AmmLeiAtoLDO", "01", "AMMLEIATOLDO", false},
    {Group::Planejamento, 3, "AmmLeiAtoPMS", "02", "AMMLEIATOPMS", false},
    {Group::Planejamento, 4, "AmmLeiAtoECA", "03", "AMMLEIATOECA", false},
    {Group::Planejamento, 5, "AmmLeiAto", "04", "AMMLEIATO", false},
    {Group::Planejamento, 6, "AmmAnexoLeiAto", "05", "AMMANEXOLEIATO", false},
    {Group::Planejamento, 7, "ammPlanoProgramaPPA", "07", "AMMPLANOPROGRAMAPPA", false},
    {Group::Planejamento, 8, "ammPlanoIndicadorPPA", "08", "AMMPLANOINDICADORPPA", false},
    {Group::Planejamento, 9, "ammPlanoAcaoPPA", "09", "AMMPLANOACAOPPA", false},
    {Group::Planejamento, 10, "ammPlanoAcaoAnoPPA", "10", "AMMPLANOACAOANOPPA", false},
    {Group::Planejamento, 11, "ammPlanoProjReceitaPPA", "11", "AMMPLANOPROJRECEITAPPA", false},
    {Group::Planejamento, 12, "ammPlanoProgramaLDO", "12", "AMMPLANOPROGRAMALDO", false},
    {Group::Planejamento, 13, "ammPlanoAcaoLDO", "13", "AMMPLANOACAOLDO", false},
    {Group::Planejamento, 14, "ammPlanoAcaoAnoLDO", "14", "AMMPLANOACAOANOLDO", false},
    {Group::Planejamento, 15, "ammPlanoProjReceitaLDO", "15", "AMMPLANOPROJRECEITALDO", false},
    {Group::Planejamento, 16, "ammCorrelacaoPlanoPPAxLDOxLOA", "16", "AMMCORRELACAOPLANOPPAXLDOXLOA", false},
    {Group::Planejamento, 17, "ammAvaliacaoPlanoPPA", "17", "AMMAVALIACAOPLANOPPA", false},
    {Group::Planejamento, 18, "ammPlanoProgramaPMS", "18", "AMMPLANOPROGRAMAPMS", false},
    {Group::Planejamento, 19, "ammPlanoIndicadorPMS", "19", "AMMPLANOINDICADORPMS", false},
    {Group::Planejamento, 20, "ammPlanoAcaoPMS", "20", "AMMPLANOACAOPMS", false},
    {Group::Planejamento, 21, "ammPlanoAcaoAnoPMS", "21", "AMMPLANOACAOANOPMS", false},
    {Group::Planejamento, 22, "ammCorrelacaoPlanoPPAxPMS", "22", "AMMCORRELACAOPLANOPPAXPMS", false},
    {Group::Planejamento, 23, "ammAvaliacaoPlanoPMS", "23", "AMMAVALIACAOPLANOPMS", false},
    {Group::Planejamento, 24, "ammPlanoProgramaECA", "24", "AMMPLANOPROGRAMAECA", false},
    {Group::Planejamento, 25, "ammPlanoIndicadorECA", "25", "AMMPLANOINDICADORECA", false},
    {Group::Planejamento, 26, "ammPlanoAcaoECA", "26", "AMMPLANOACAOECA", false},
    {Group::Planejamento, 27, "ammPlanoAcaoAnoECA", "27", "AMMPLANOACAOANOECA", false},
    {Group::Planejamento, 28, "ammCorrelacaoPlanoPPAxECA", "28", "AMMCORRELACAOPLANOPPAXECA", false},
    {Group::Planejamento, 29, "ammAvaliacaoPlanoECA", "29", "AMMAVALIACAOPLANOECA", false},
    {Group::Planejamento, 30, "lrfCronogramaFinanceiroPorGrupoFonte", "40",
     "LRFCRONOGRAMAFINANCEIROPORGRUPOFONTE", false},
    {Group::Planejamento, 31, "lrfCronogramaFinanceiroReservaContingencia", "41",
     "LRFCRONOGRAMAFINANCEIRORESERVACONTINGENCIA", false},
    {Group::Planejamento, 32, "AmmAudienciaPublica", "06", "AMMAUDIENCIAPUBLICA", true},
    {Group::Planejamento, 33, "lrfDemRiscosFiscais", "30", "LRFDEMRISCOSFISCAIS", true},
    {Group::Planejamento, 34, "lrfDemMetasAnuais", "31", "LRFDEMMETASANUAIS", true},
    {Group::Planejamento, 35, "lrfDemCumpMetasExercAnterior", "32", "LRFDEMCUMPMETASEXERCANTERIOR", true},
    {Group::Planejamento, 36, "lrfCompMetasAtuais3ExercAnterior", "33", "LRFCOMPMETASATUAIS3EXERCANTERIOR",
     true},
    {Group::Planejamento, 37, "lrfDemEvolucaoPatrimonioLiquido", "34", "LRFDEMEVOLUCAOPATRIMONIOLIQUIDO",
     true},
    {Group::Planejamento, 38, "lrfDemOrigAplicRecAlienacaoBens", "35", "LRFDEMORIGAPLICRECALIENACAOBENS",
     true},
    {Group::Planejamento, 39, "lrfReceitasDespesasRPPS", "36", "LRFRECEITASDESPESASRPPS", true},
    {Group::Planejamento, 40, "lrfProjAtuarialRPPS", "37", "LRFPROJATUARIALRPPS", true},
    {Group::Planejamento, 41, "lrfDemRenunciaReceita", "38", "LRFDEMRENUNCIARECEITA", true},
    {Group::Planejamento, 42, "lrfDemExpansaoDespContinuadas", "39", "LRFDEMEXPANSAODESPCONTINUADAS", true},
    {Group::Planejamento, 43, "lrfProjetosEmAndamento", "42", "LRFPROJETOSEMANDAMENTO", true},
    {Group::Planejamento, 44, "lrfDemEvolReceita", "43", "LRFDEMEVOLRECEITA", true},
    // GERA_CONTROLEINTERNO
    {Group::ControleInterno, 1, "AmmCadFrotaVeiculos", "00", "AmmCadFrotaVeiculos", false},
    {Group::ControleInterno, 2, "ammLiquidacaoCombustivel", "01", "AMMLIQUIDACAOCOMBUSTIVEL", false},
    {Group::ControleInterno, 3, "ammLiquidacaoCombustivelRAP", "02", "AMMLIQUIDACAOCOMBUSTIVELRAP", false},
    {Group::ControleInterno, 4, "AmmEstLiquidacaoCombustivel", "03", "AMMESTLIQUIDACAOCOMBUSTIVEL", false},
    {Group::ControleInterno, 5, "ammEstLiquidacaoCombustivelRAP", "04", "AMMESTLIQUIDACAOCOMBUSTIVELRAP",
     false},
    {Group::ControleInterno, 6, "AmmMovimentoCombustivel", "05", "AMMMOVIMENTOCOMBUSTIVEL", false},
    {Group::ControleInterno, 7, "AmmEstMovimentoCombustivel", "06", "AMMESTMOVIMENTOCOMBUSTIVEL", false},
    {Group::ControleInterno, 8, "AmmEstoqueCombustivel", "07", "AmmEstoqueCombustivel", false},
    {Group::ControleInterno, 9, "AmmHodometroHorimetro", "08", "AMMHODOMETROHORIMETRO", false},
    {Group::ControleInterno, 10, "AmmOrgaoUnidadeVeiculo", "09", "AMMORGAOUNIDADEVEICULO", false},
    {Group::ControleInterno, 11, "AmmPerdaCombustivel", "10", "AMMPERDACOMBUSTIVEL", false},
    {Group::ControleInterno, 12, "ammBaixaVeiculosEquipamentos", "11", "AMMBAIXAVEICULOSEQUIPAMENTOS", false},
    {Group::ControleInterno, 13, "ammCombustivelRecebido", "12", "AMMCOMBUSTIVELRECEBIDO", false},
    // GERA_ANUAIS
    {Group::Anuais, 1, "pcmServidores", "01", "PCMSERVIDORES", false},
    {Group::Anuais, 2, "pcmCargoServidor", "02", "PCMCARGOSERVIDOR", false},
    {Group::Anuais, 3, "pcmUnidadeEscolar", "03", "PCMUNIDADEESCOLAR", false},
    {Group::Anuais, 4, "pcmRemuneracaoServFUNDEF60", "04", "PCMREMUNERACAOSERVFUNDEF60", false},
    {Group::Anuais, 5, "pcmSentencas", "05", "PCMSENTENCAS", false},
    {Group::Anuais, 6, "pcmEmpenhoSentenca", "06", "PCMEMPENHOSENTENCA", false},
    {Group::Anuais, 7, "pcmRestoAPagarSentenca", "07", "PCMRESTOAPAGARSENTENCA", false},
    {Group::Anuais, 8, "pcmConciliacaoBancaria2008", "08", "PCMCONCILIACAOBANCARIA2008", false},
    {Group::Anuais, 9, "pcmAgentesPoliticos", "09", "PCMAGENTESPOLITICOS", false},
    {Group::Anuais, 10, "pcmAtos", "10", "PCMATOS", false},
    {Group::Anuais, 11, "pcmHistoricoAtos", "11", "PCMHISTORICOATOS", false},
    {Group::Anuais, 12, "pcmRemuneracaoAgentesPoliticos", "12", "PCMREMUNERACAOAGENTESPOLITICOS", false},
    {Group::Anuais, 13, "pcmSldMensalDevidosPrevidencia", "13", "pcmSldMensalDevidosPrevidencia", false},
    {Group::Anuais, 14, "pcmRecolhidosPrevidencia", "14", "PCMRECOLHIDOSPREVIDENCIA", false},
    {Group::Anuais, 15, "pcmTransferenciasConsorcio", "15", "PCMTRANSFERENCIASCONSORCIO", false},
    {Group::Anuais, 16, "pcmNotasExplicativas", "16", "PCMNOTASEXPLICATIVAS", false},
    // GERA_LRF
    {Group::Lrf, 1, "lrfOcorrenciasTributoExercicio", "01", "LRFOCORRENCIASTRIBUTOEXERCICIO", false},
    {Group::Lrf, 2, "lrfOcorrenciasTributoDividaAtiva", "02", "LRFOCORRENCIASTRIBUTODIVIDAATIVA", false},
    {Group::Lrf, 3, "lrfInscricaoTributoMunicipal", "03", "LRFINSCRICAOTRIBUTOMUNICIPAL", false},
    {Group::Lrf, 4, "lrfInscricaoSaldoDividaAtiva", "04", "LRFINSCRICAOSALDODIVIDAATIVA", false},
    {Group::Lrf, 5, "lrfEditalContribuicaoMelhoria", "05", "LRFEDITALCONTRIBUICAOMELHORIA", false},
    {Group::Lrf, 6, "lrfTributoMunicipal", "06", "LRFTRIBUTOMUNICIPAL", false},
    {Group::Lrf, 7, "lrfDeducoesTributo", "07", "LRFDEDUCOESTRIBUTO", false},
    {Group::Lrf, 8, "lrfCancelamentosTributo", "08", "LRFCANCELAMENTOSTRIBUTO", false},
    {Group::Lrf, 9, "lrfOperacaoCredito", "20", "LRFOPERACAOCREDITO", false},
    {Group::Lrf, 10, "lrfSaldoOperacaoCredito", "21", "LRFSALDOOPERACAOCREDITO", false},
};

} // namespace

// Scans the eleven GroupInfo entries in run order and returns a reference into the static table,
// never a copy.
const GroupInfo& group_info(Group g) {
    for (const auto& info : groups())
        if (info.group == g) return info;
    // When no entry matches, the first entry (Orcamento) is returned so that callers always get a
    // reference. Every Group enumerator has an entry, so this is reached only for a value outside
    // the enumerators.
    return groups()[0];
}

// Matching is exact and case-sensitive. For example, "orcamento" finds Group::Orcamento, while
// "Orcamento" or " orcamento" finds nothing and gives nullopt, which the caller must handle.
std::optional<Group> group_by_short_name(std::string_view name) {
    for (const auto& info : groups())
        if (info.short_name == name) return info.group;
    // An empty optional means no group has that short name. Every short name in the table is
    // non-empty, so an empty name always ends here.
    return std::nullopt;
}

// A non-owning view over the whole static array. Its length is the number of entries, counted by
// the compiler, and iterating it gives the full run order group by group, with no copy made.
std::span<const RunEntry> run_order() {
    return kRunOrder;
}

// Walks every entry in run order and returns a pointer into the static table, valid for the whole
// program. If a writer appeared twice, the first occurrence would win. Comparison is
// case-sensitive, so "AMMUNIDADE" returns nullptr because the entry is spelled "ammUnidade".
const RunEntry* find_entry(std::string_view writer) {
    for (const auto& e : kRunOrder)
        if (e.writer == writer) return &e;
    // nullptr tells the caller the writer has no place in the run order, so the caller has no
    // group, position or identifier for it.
    return nullptr;
}

// The array order matches the ResendBox enumerators and is the order a resend runs their writers.
// It differs from the run order: quadro (run position 15) comes before comissao (8) and
// certificado (7). Every writer named here also appears in a Licitacoes entry of kRunOrder, so
// find_entry resolves each of them.
const std::array<ResendInfo, 9>& resend_boxes() {
    // counts_step is false only for ComposicaoComissao. A resend with all nine boxes ticked
    // therefore adds eight steps to the overall bar, while the commission file still runs.
    static constexpr std::array<ResendInfo, 9> kBoxes = {{
        {ResendBox::Licitacao, "Licitação", "ammLicitacao", "licitacao", true},
        {ResendBox::Participantes, "Participantes", "ammParticipacaoEmLicitacao", "participantes", true},
        {ResendBox::MapaPrecos, "Mapa de Preços", "ammMapaPrecosLicitacao", "mapa", true},
        {ResendBox::Vencedores, "Vencedores", "ammVencedorLicitacao", "vencedores", true},
        {ResendBox::Parecer, "Parecer", "ammParecerLicitacao", "parecer", true},
        {ResendBox::Funcional, "Funcional", "ammLicitacaoXFuncionalProgramatica", "funcional", true},
        {ResendBox::QuadroSocietario, "Quadro Societário", "AMMQUADROSOCEMPRESA", "quadro", true},
        {ResendBox::ComposicaoComissao, "Composição Comissão Licitação", "AMMCOMPOSICAOCOMISSAOLICITACAO",
         "comissao", false},
        {ResendBox::CertificadoRegularidade, "Certificado de Regularidade", "AMMCERTIFICADOREGULARIDADE2007",
         "certificado", true},
    }};
    // As with groups(), the reference is to a function-local constexpr static and stays valid for
    // the whole program.
    return kBoxes;
}

// The short names here are looked up separately from the group short names, so "licitacao" here
// and "licitacoes" in groups() never compete. Matching is exact and case-sensitive, and an unknown
// name gives nullopt.
std::optional<ResendBox> resend_box_by_short_name(std::string_view name) {
    for (const auto& b : resend_boxes())
        if (b.short_name == name) return b.box;
    return std::nullopt;
}

} // namespace korval::gen
