/*
 * Checks the writers of the licitation group against the database of one municipality. Each writer
 * runs for a bimester on a shared workspace, and its bytes, log rows and listed file are compared
 * with expected values. Records are fields joined by "|" and ended by CRLF in Windows-1252, so
 * expectations are written in UTF-8 and padded by character count. The workspace is filled once
 * per suite and read by every LicitationWriters test, so a test that changes it must restore it.
 * Further tests cover a resend run through the generator, the IN list built for chosen
 * licitations, the modality codes and the numbering check in a database of 2013.
 */
#include "data/routines.h"
#include "data/win1252.h"
#include "layouts/procurement/licitation_common.h"
#include "layouts/procurement/modality.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korval;

namespace {

// The bytes of a text field of `width`: the UTF-8 text cut or blank-filled to `width` characters.
std::string pad(std::string_view text, std::size_t width) {
    // Going through Windows-1252 makes each character one byte, so resize counts characters:
    // pad("Ç", 3) gives Ç and two blanks, where resizing the UTF-8 bytes would give one. Text
    // longer than width is cut.
    std::string s = to_win1252(text);
    s.resize(width, ' ');
    // Converted back so the expectation compares with the decoded writer output.
    return from_win1252(s);
}

// One Prefeitura with five licitations of January and February 2012 (a homologated pregão, a deserted
// convite with two guests, a homologated concorrência with a judgement before its opening and an item
// without budget line, a licitation whose text names no modality, a pregão homologated in April), one
// of March and one of 2011 closed in January; their suppliers, quotes, budget lines, commission and
// partners.
class LicitationWriters : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. Every LicitationWriters test reads this one
    // database, so these rows are the whole input of the bimester checks.
    static void SetUpTestSuite() {
        // Allocated with new and released in TearDownTestSuite, because a static member must
        // outlive each test object.
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '000', '01000', 'N');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '701', '01701', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '999', NULL, 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO)
VALUES (1, 1, '02', '001', '04', '122', '0002', '2001', '3.3.90.30.00', '001', '000');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO)
VALUES (2, 1, '05', '001', '10', '301', '0004', '1005', '4.4.90.52.00', '001', '701');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO)
VALUES (3, 1, '05', '001', '10', '301', '0004', '1005', '4.4.90.52.00', '001', '999');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO)
VALUES (4, 2, '01', '001', '01', '031', '0001', '2006', '4.4.90.52.00', '001', '701');
INSERT INTO CADCONV (CONVENIO, ANO, VINGRUPO, VINCODIGO, EMPRESA) VALUES ('0152011', '2011', '001', '701', 1);
INSERT INTO CADCONV (CONVENIO, ANO, VINGRUPO, VINCODIGO, EMPRESA) VALUES ('0022012', '2012', '001', '701', 2);

INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES (1, 1, '52.601.815/0001-20', 'PAPELARIA IGUAÇU LTDA', '90.123.456-7', 'PR');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES (2, 1, NULL, 'CONSTRUTORA SEM DOCUMENTO LTDA', '123/4', NULL);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, INEST, UF) VALUES (3, 2, '111.444.777-35', 'PEDRO KOWALSKI', ' ', 'SC');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (4, 2, '432.319.487-03', 'JOÃO CARLOS DE OLIVEIRA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (5, 2, '527.601.895-20', 'MARIA DE FÁTIMA SANTOS');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (6, 1, '13.186.091/0001-44', 'EDITORA DO SUL LTDA');
INSERT INTO DESFOR_SOCIOS VALUES (1, 4, '2004-03-15', '41200123456', '1', '05');
INSERT INTO DESFOR_SOCIOS VALUES (1, 5, NULL, NULL, NULL, NULL);
INSERT INTO DESFOR_SOCIOS VALUES (2, 2, '2001-01-01', '1', '1', '01');
INSERT INTO DESFORCRC (CODCRC, CODIF, DOCNUMCRC, DATAEMICRC, DATAFIM) VALUES (1, 1, 'CRF 2012011012345678', '2012-01-10', '2012-02-08');
INSERT INTO DESFORCRC (CODCRC, CODIF, DOCNUMCRC, DATAEMICRC, DATAFIM) VALUES (2, 1, 'CND 000152012', '2012-01-03', NULL);
INSERT INTO DESFORCRC (CODCRC, CODIF, DOCNUMCRC, DATAEMICRC, DATAFIM) VALUES (3, 3, '', '2012-01-02', '2012-01-31');

INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000112', 1, '2012', 'PREGÃO PRESENCIAL', 'S', '2012-01-05', '2012-01-06 09:30:00', 'DIOE', '2012-01-20 14:00:00',
  '2012-01-25', '2012-01-27', 3, 'menor preco por item', 'N', NULL,
  'REGISTRO DE PREÇOS DE MATERIAL' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DE EXPEDIENTE', 'EM 30 DIAS', 15000, 12450.5,
  NULL, 1, 'MARCOS PEREIRA', 'O', 'PR-23.456', '2012-01-24', '12', 'M');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000212', 2, '2012', 'MAT / SERV - CONVITE', 'N', '2012-01-16', NULL, NULL, NULL, '2012-02-10', NULL, 4,
  'MELHOR TECNICA', 'S', 'TAREFA', 'UNIFORMES', NULL, 0, NULL, NULL, 2, ' ', 'X', NULL, NULL, '30', 'D');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000312', 4, '2012', 'OBRA CONCORRENCIA', 'N', '2012-01-12', '2012-01-13', 'JORNAL O IGUAÇU', '2012-02-14',
  '2012-02-10', '2012-02-22', 3, 'TECNICA E PRECO', 'S', 'EMPREITADA POR PREÇO GLOBAL',
  'CONSTRUÇÃO DA UNIDADE BÁSICA DE SAÚDE', 'MEDIÇÕES MENSAIS', 480000, 0, NULL, 3, 'MARCOS PEREIRA', 'C',
  '432.319.487-03', '2012-02-18', NULL, NULL);
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000412', 1, '2012', 'CHAMAMENTO PÚBLICO', 'N', '2012-02-09', '2012-02-24', 'MURAL', '2012-02-24', NULL, NULL, 1,
  NULL, NULL, NULL, 'CREDENCIAMENTO DE CLÍNICAS DE IMAGEM', NULL, 60000, NULL, NULL, NULL, 'MARCOS PEREIRA', 'O', '23456',
  '2012-02-09', NULL, NULL);
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000512', 3, '2012', 'PREGÃO PRESENCIAL', 'N', '2012-02-20', '2012-02-21', 'DIOE', '2012-03-06', '2012-04-10',
  '2012-04-12', 3, 'MENOR PRECO', 'N', NULL, 'AQUISIÇÃO DE COMBUSTÍVEIS PARA A FROTA', NULL, 210000, 198700, NULL, 1,
  'MARCOS PEREIRA', 'O', '23456', '2012-02-20', '12', 'M');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000612', 9, '2012', 'DISPENSA', 'N', '2012-03-05', '2012-03-05', 'MURAL', '2012-03-06', '2012-03-06',
  '2012-03-07', 3, NULL, 'N', NULL, 'MANUTENÇÃO DO SISTEMA DE AR CONDICIONADO', 'À VISTA', 6500, NULL, NULL, 2,
  'MARCOS PEREIRA', 'O', '23456', '2012-03-05', '10', 'D');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, REGISTROPRECO, DATAE, DTPUB, NOMPUBL, DTENV, DTENC, DTHOM, COMP,
  DISCR7, OBRA, EXECUCAO_OBRA, DISCR, DISCR9, VALOR, VALOR1, MOTIVO, ESPECIETCE, PARECERRESP, PARECERRESPTPDOC,
  PARECERRESPDOC, PARECERDT, PRAZOEX, PRAZOEXTP)
VALUES ('1000311', 3, '2011', 'OBRA CONCORRENCIA', 'N', '2011-11-10', '2011-11-11', 'JORNAL O IGUAÇU', '2011-12-15',
  '2012-01-18', '2012-01-20', 3, 'MENOR PRECO', 'S', 'EMPREITADA INTEGRAL', 'AMPLIAÇÃO DA ESCOLA MUNICIPAL MONTEIRO LOBATO',
  'MEDIÇÕES', 650000, 612000, NULL, 3, 'MARCOS PEREIRA', 'O', '23456', '2012-01-16', '180', 'D');

INSERT INTO PROLIC VALUES ('1000112', 1, 1, 2);
INSERT INTO PROLIC VALUES ('1000112', 3, 3, NULL);
INSERT INTO PROLIC VALUES ('1000112', 6, NULL, NULL);
INSERT INTO PROLIC VALUES ('1000212', 1, NULL, NULL);
INSERT INTO PROLIC VALUES ('1000212', 3, NULL, NULL);
INSERT INTO PROLIC VALUES ('1000312', 1, 1, 2);
INSERT INTO PROLIC VALUES ('1000312', 2, NULL, NULL);
INSERT INTO PROLIC VALUES ('1000612', 3, NULL, NULL);
INSERT INTO PROLIC VALUES ('1000311', 1, 1, NULL);

INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001.001', 'PAPEL SULFITE A4 - RESMA');
INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001.002', 'CANETA AZUL');
INSERT INTO CADEST (CADPRO, DISC1) VALUES ('005.011', 'X');
INSERT INTO CADPRO VALUES ('1000112', 1, 1, NULL, '001.001', 22.5, 500, 11250, 1);
INSERT INTO CADPRO VALUES ('1000112', 3, 1, NULL, '001.001', 0, NULL, 0, NULL);
INSERT INTO CADPRO VALUES ('1000112', 3, 2, NULL, '001.002', 1.205, 1000, 1205, 1);
INSERT INTO CADPRO VALUES ('1000312', 1, 1, '1.2', '005.011', 12500, 2, 25000, 1);
INSERT INTO CADPRO VALUES ('1000312', 2, 1, '1.2', '005.011', 13100, 2, 26200, 2);
INSERT INTO CADPRO VALUES ('1000612', 3, 1, NULL, '001.001', 20, 10, 200, 1);

INSERT INTO CADPROLIC VALUES ('1000112', 1, 1);
INSERT INTO CADPROLIC VALUES ('1000112', 2, 1);
INSERT INTO CADPROLIC VALUES ('1000312', 1, 2);
INSERT INTO CADPROLIC VALUES ('1000312', 2, 3);
INSERT INTO CADPROLIC VALUES ('1000312', 3, NULL);
INSERT INTO CADPROLIC VALUES ('1000612', 1, 2);

INSERT INTO COMISSAO VALUES (1, '15', '2012-01-02', 'P', '2012-01-02', '2012-12-31');
INSERT INTO COMISSAO VALUES (2, '48', '2012-02-10', 'X', NULL, NULL);
INSERT INTO COMISSAO VALUES (3, '112', '2012-03-01', 'S', '2012-03-01', '2012-12-31');
INSERT INTO MEMBROS VALUES (1, '123.456.789-09', 'ANA PAULA RIBEIRO', 'Presidente', 'servidor efetivo');
INSERT INTO MEMBROS VALUES (1, '111.444.777-35', ' ', 'SECRETÁRIA', 'EMPREGO TEMPORÁRIO');
INSERT INTO MEMBROS VALUES (1, '529.982.247-25', NULL, 'MEMBRO', NULL);
INSERT INTO MEMBROS VALUES (2, '935.411.347-80', 'RICARDO ALVES', 'PREGOEIRO', 'AGENTE POLÍTICO');
INSERT INTO LICITCOMISS VALUES ('1000112', 2);
INSERT INTO LICITCOMISS VALUES ('1000212', 1);
INSERT INTO LICITCOMISS VALUES ('1000312', 1);
)");
    }
    // Releases the workspace after the last test of the suite.
    static void TearDownTestSuite() { delete ws_; }

    // Runs one writer on the shared workspace. With the default values it covers the first
    // bimester of 2012, as the tests below expect.
    static test::WriterOutput run(std::string_view writer, const gen::RunValues& v = test::values()) {
        return test::run_writer(*ws_, writer, v);
    }
    // Static, so every test of the suite sees the database that SetUpTestSuite filled.
    static test::WorkSpace* ws_;
};
// Null until SetUpTestSuite runs.
test::WorkSpace* LicitationWriters::ws_ = nullptr;

// One record: the field texts joined by "|".
std::string rec(std::initializer_list<std::string> fields) {
    std::string s;
    for (const auto& f : fields) {
        // A bar goes before every field but the first, found by comparing the element's address
        // with the list's first, so rec({"a", "b"}) gives "a|b". An empty list gives an empty
        // string.
        if (&f != fields.begin()) s += "|";
        s += f;
    }
    return s;
}

// One writer's expectations: its records without CRLF, in file order, and its log rows.
struct WriterCase {
    const char* writer;
    // Amounts are zero-filled to a fixed width and texts padded with pad. Documents are reduced to
    // digits and zero-filled, so PR-23.456 becomes 00000000023456. The budget code joins ORGAO,
    // UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV and the first six digits of CATEC, so ficha 2
    // gives 050011030100041005449052.
    std::vector<std::string> records;
    // Each row is in the form test::log_lines gives, compared in order. Its leading number is the
    // 1-based record it concerns, so record 2 of ammLicitacao is convite 1000212, while rows of
    // the numbering check carry 1.
    std::vector<std::string> log;
};

// Every file of the group that reads data, for the first bimester of 2012: the exact records, in order,
// and the exact log rows; the file is created with errors exactly when it logged something.
TEST_F(LicitationWriters, EachFileOfTheBimester) {
    // In ammLicitacao the expected records run by modality code, with 00 for the text that names
    // none. The value fields take VALOR1 when it is above zero and VALOR otherwise: 12450.50 for
    // the first pregão, but 480000.00 where VALOR1 is 0. The CR LF inside a description is dropped
    // without a blank, giving MATERIALDE. The pregão homologated in April is written as T with no
    // closing date. A record is still written when its fields are logged.
    const WriterCase cases[] = {
        {"ammLicitacao",
         {
             rec({"0001234",
                  "00",
                  "2012",
                  pad("1", 10),
                  "2012-02-09",
                  "2012-02-24",
                  "2012-02-24",
                  pad("MURAL", 50),
                  pad("", 10),
                  pad("", 50),
                  "2012-02-24",
                  "2012-02-24",
                  "04",
                  "01",
                  pad("", 2),
                  pad("CREDENCIAMENTO DE CLÍNICAS DE IMAGEM", 250),
                  "000",
                  "000",
                  "000",
                  "0000000060000.00",
                  "0000000060000.00",
                  pad("SEM CLAUSULA DE PRORROGACAO", 250),
                  "01",
                  "0001234",
                  "T",
                  pad("", 10),
                  pad("", 250),
                  "00"}),
             rec({"0001234",
                  "01",
                  "2012",
                  pad("2", 10),
                  "2012-01-16",
                  pad("", 10),
                  pad("", 10),
                  pad("", 50),
                  pad("", 10),
                  pad("", 50),
                  "2012-01-16",
                  "2012-01-16",
                  "02",
                  "02",
                  "4 ",
                  pad("UNIFORMES", 250),
                  "002",
                  "000",
                  "000",
                  "0000000000000.00",
                  "0000000000000.00",
                  pad("SEM CLAUSULA DE PRORROGACAO", 250),
                  "01",
                  "0001234",
                  "D",
                  "2012-02-10",
                  pad("DESCRIÇÃO DO MOTIVO", 250),
                  "02"}),
             rec({"0001234",
                  "03",
                  "2012",
                  pad("4", 10),
                  "2012-01-12",
                  "2012-01-13",
                  "2012-01-13",
                  pad("JORNAL O IGUAÇU", 50),
                  pad("", 10),
                  pad("", 50),
                  "2012-02-14",
                  "2012-02-14",
                  "03",
                  "02",
                  "1 ",
                  pad("CONSTRUÇÃO DA UNIDADE BÁSICA DE SAÚDE", 250),
                  "002",
                  "002",
                  "002",
                  "0000000480000.00",
                  "0000000480000.00",
                  pad("SEM CLAUSULA DE PRORROGACAO", 250),
                  "01",
                  "0001234",
                  "H",
                  "2012-02-10",
                  pad("", 250),
                  "03"}),
             rec({"0001234",
                  "06",
                  "2012",
                  pad("1", 10),
                  "2012-01-05",
                  "2012-01-06",
                  "2012-01-06",
                  pad("DIOE", 50),
                  pad("", 10),
                  pad("", 50),
                  "2012-01-20",
                  "2012-01-20",
                  "01",
                  "01",
                  pad("", 2),
                  pad("REGISTRO DE PREÇOS DE MATERIALDE EXPEDIENTE", 250),
                  "003",
                  "003",
                  "002",
                  "0000000012450.50",
                  "0000000012450.50",
                  pad("SEM CLAUSULA DE PRORROGACAO", 250),
                  "03",
                  "0001234",
                  "H",
                  "2012-01-25",
                  pad("", 250),
                  "01"}),
             rec({"0001234",
                  "06",
                  "2012",
                  pad("3", 10),
                  "2012-02-20",
                  "2012-02-21",
                  "2012-02-21",
                  pad("DIOE", 50),
                  pad("", 10),
                  pad("", 50),
                  "2012-03-06",
                  "2012-03-06",
                  "01",
                  "01",
                  pad("", 2),
                  pad("AQUISIÇÃO DE COMBUSTÍVEIS PARA A FROTA", 250),
                  "000",
                  "000",
                  "000",
                  "0000000198700.00",
                  "0000000198700.00",
                  pad("SEM CLAUSULA DE PRORROGACAO", 250),
                  "01",
                  "0001234",
                  "T",
                  pad("", 10),
                  pad("", 250),
                  "01"}),
         },
         {
             "1|DATA DE ENVIO DA LICITAÇÃO MENOR OU IGUAL A DATA DE PUBLICAÇÃO|MÓDULO TCE/PR - "
             "RELACIONAMENTOS > AJUSTE DOS DADOS \r (LICITAÇÃO Nº: 1000412)",
             "2|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|MÓDULO TCE/PR - RELACIONAMENTOS > AJUSTE DOS "
             "DADOS \r (LICITAÇÃO Nº: 1000212)",
             "2|QUANTIDADE DE CARACTERES DO CAMPO OBJETO MENOR QUE 30.|MÓDULO TCE/PR - RELACIONAMENTOS > "
             "AJUSTE DOS DADOS \r (LICITAÇÃO Nº: 1000212)",
             "2|VALOR DA LICITAÇÃO APÓS O ENCERRAMENTO É OBRIGATÓRIO PARA TODAS AS MODALIDADES \rEXCETO "
             "LEILÃO E NO CASO DE CONCORRÊNCIA QUANDO A CLASSIFICAÇÃO DO OBJETO É ALIENAÇÃO DE BENS |MÓDULO "
             "TCE/PR - RELACIONAMENTOS > AJUSTE DOS DADOS \r (LICITAÇÃO Nº: 1000212)",
             "2|NÚMERO DE CONVIDADOS MENOR QUE 3 PARA O CONVITE|MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO \r "
             "(LICITAÇÃO Nº: 1000212)",
             "3|DATA DE ABERTURA DA LICITAÇÃO MAIOR QUE A DATA DE JULGAMENTO|MÓDULO TCE/PR - RELACIONAMENTOS "
             "> AJUSTE DOS DADOS \r (LICITAÇÃO Nº: 1000312)",
             "3|NÃO FOI INFORMADO A RESPECTIVA DOTAÇÃO QUE IRA SER REALIZADO OS EMPENHOS|MÓDULO COMPRAS - "
             "CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: 1000312)",
             "1|MODALIDADE NÃO IDENTIFICADA NA LICITAÇÃO Nº 1/2012, SEQUÊNCIA NÃO VERIFICADA|MÓDULO COMPRAS "
             "- CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: 1000412)",
             "1|NÃO FOI ENCONTRADO O PREGÃO Nº 2/2012|MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE SE "
             "NÃO EXISTE QUEBRA DE SEQUÊNCIA",
         }},
        {"ammParticipacaoEmLicitacao",
         {
             rec({"0001234", "03", "2012", pad("4", 10), "CNPJ", "00000000000000",
                  pad("CONSTRUTORA SEM DOCUMENTO LTDA", 100), pad("1234", 30), pad("", 2), pad("", 30),
                  pad("", 10), pad("", 10), pad("", 30), pad("", 10), pad("", 10)}),
             rec({"0001234", "03", "2012", pad("4", 10), "CNPJ", "52601815000120",
                  pad("PAPELARIA IGUAÇU LTDA", 100), pad("901234567", 30), "PR", pad("CND 000152012", 30),
                  "2012-01-03", pad("", 10), pad("CRF 2012011012345678", 30), "2012-01-10", "2012-02-08"}),
             rec({"0001234", "06", "2012", pad("1", 10), "CNPJ", "13186091000144",
                  pad("EDITORA DO SUL LTDA", 100), pad("", 30), pad("", 2), pad("", 30), pad("", 10),
                  pad("", 10), pad("", 30), pad("", 10), pad("", 10)}),
             rec({"0001234", "06", "2012", pad("1", 10), "CNPJ", "52601815000120",
                  pad("PAPELARIA IGUAÇU LTDA", 100), pad("901234567", 30), "PR", pad("CND 000152012", 30),
                  "2012-01-03", pad("", 10), pad("CRF 2012011012345678", 30), "2012-01-10", "2012-02-08"}),
             rec({"0001234", "06", "2012", pad("1", 10), "CPF ", "00011144477735", pad("PEDRO KOWALSKI", 100),
                  pad("", 30), pad("", 2), pad("", 30), pad("", 10), pad("", 10), pad("", 30), "2012-01-02",
                  "2012-01-31"}),
         },
         {
             "1|O CAMPO CPF/CNPJ DO PARTICIPANTE NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES "
             "\rLICITAÇÃO: 1000312 (FORNECEDOR Nº 2)",
             "1|O CAMPO UF DO PARTICIPANTE NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES \r "
             "(FORNECEDOR Nº 2)",
             "3|NÃO FOI CADASTRADO O QUADRO SOCIETÁRIO PARA O PARTICIPANTE|MÓDULO CONTAS - CADASTRO DE "
             "FORNECEDORES - SÓCIOS\r (FORNECEDOR Nº 6 - EDITORA DO SUL LTDA)",
         }},
        {"ammMapaPrecosLicitacao",
         {
             rec({"0001234", "03", "2012", pad("4", 10), "CNPJ", "52601815000120", "0001", "0012", "S",
                  pad("X", 250), "0000012500.00", "0000000002.00", pad("MEDIÇÕES MENSAIS", 75), "2012-02-10",
                  "2012-02-10"}),
             rec({"0001234", "03", "2012", pad("4", 10), "CNPJ", "00000000000000", "0001", "0012", "S",
                  pad("X", 250), "0000013100.00", "0000000002.00", pad("MEDIÇÕES MENSAIS", 75), "2012-02-10",
                  "2012-02-10"}),
             rec({"0001234", "06", "2012", pad("1", 10), "CNPJ", "52601815000120", "0001", "0001", "S",
                  pad("PAPEL SULFITE A4 - RESMA", 250), "0000000022.50", "0000000500.00",
                  pad("EM 30 DIAS", 75), "2012-01-25", "2012-01-25"}),
             rec({"0001234", "06", "2012", pad("1", 10), "CPF ", "00011144477735", "0001", "0001", "N",
                  pad("PAPEL SULFITE A4 - RESMA", 250), "0000000000.00", "0000000001.00", pad("", 75),
                  pad("", 10), pad("", 10)}),
             rec({"0001234", "06", "2012", pad("1", 10), "CPF ", "00011144477735", "0001", "0002", "S",
                  pad("CANETA AZUL", 250), "0000000001.20", "0000001000.00", pad("EM 30 DIAS", 75),
                  "2012-01-25", "2012-01-25"}),
         },
         {
             "1|O CAMPO DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO OU CONTER MENOS QUE 2 CARACTERES|MÓDULO "
             "COMPRAS - CADASTRO DE PRODUTOS \rLICITAÇÃO: 1000312 (PRODUTO Nº 005.011)",
             "2|O CAMPO CPF/CNPJ DO PARTICIPANTE NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES "
             "\rLICITAÇÃO: 1000312 (FORNECEDOR Nº 2)",
             "2|O CAMPO DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO OU CONTER MENOS QUE 2 CARACTERES|MÓDULO "
             "COMPRAS - CADASTRO DE PRODUTOS \rLICITAÇÃO: 1000312 (PRODUTO Nº 005.011)",
         }},
        {"ammVencedorLicitacao",
         {
             rec({"0001234", "03", "2012", pad("4", 10), "CNPJ", "52601815000120", "0001", "0012", "001",
                  "2012-02-22", "0000025000.00", "0000", "Dias "}),
             rec({"0001234", "06", "2012", pad("1", 10), "CNPJ", "52601815000120", "0001", "0001", "001",
                  "2012-01-27", "0000011250.00", "0012", "Meses"}),
             rec({"0001234", "06", "2012", pad("1", 10), "CPF ", "00011144477735", "0001", "0002", "001",
                  "2012-01-27", "0000001205.00", "0012", "Meses"}),
         },
         {
             "1|O CAMPO PRAZO DE EXECUÇÃO NÃO PODE SER VAZIO|MÓDULO TCE/PR - RELACIONAMENTOS > AJUSTE DOS "
             "DADOS\rLICITAÇÃO: 1000312",
         }},
        {"ammParecerLicitacao",
         {
             rec({"0001234", "00", "2012", pad("1", 10), "OAB", "00000000023456", pad("MARCOS PEREIRA", 100),
                  "2012-02-09", "E"}),
             rec({"0001234", "01", "2012", pad("2", 10), pad("", 3), "00000000000000", pad("", 100),
                  pad("", 10), "J"}),
             rec({"0001234", "03", "2012", pad("4", 10), "CPF", "00043231948703", pad("MARCOS PEREIRA", 100),
                  "2012-02-18", "J"}),
             rec({"0001234", "06", "2012", pad("1", 10), "OAB", "00000000023456", pad("MARCOS PEREIRA", 100),
                  "2012-01-24", "J"}),
             rec({"0001234", "06", "2012", pad("3", 10), "OAB", "00000000023456", pad("MARCOS PEREIRA", 100),
                  "2012-02-20", "E"}),
         },
         {
             "2|O RESPONSÁVEL PELO PARECER NÃO PODE SER VAZIO|MÓDULO COMPRAS - LICITAÇÃO - ABERTURA DE "
             "LICITAÇÃO \rLICITAÇÃO: 1000212)",
         }},
        {"ammLicitacaoXFuncionalProgramatica",
         {
             rec({"0001234", "03", "2012", pad("4", 10), "050011030100041005449052", "0", "0", "000"}),
             rec({"0001234", "03", "2012", pad("4", 10), "050011030100041005449052", "0", "1", "701"}),
             rec({"0001234", "06", "2012", pad("1", 10), "020010412200022001339030", "0", "1", "000"}),
         },
         {
             "1|CAMPO FONINDUSO (FONTE DE RECURSO) NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FICHAS DE "
             "DESPESA \r (FICHA Nº 3)",
             "1|CAMPO VINGRUPO (FONTE DE RECURSO) NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FICHAS DE "
             "DESPESA \r (FICHA Nº 3)",
             "1|CAMPO VINCODIGO (FONTE DE RECURSO) NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FICHAS DE "
             "DESPESA \r (FICHA Nº 3)",
         }},
        {"AMMCERTIFICADOREGULARIDADE2007",
         {
             rec({"0001234", "2", "52601815000120", pad("PAPELARIA IGUAÇU LTDA", 80), "F",
                  pad("CRF 2012011012345678", 30), "2012-01-10", "2012-02-08"}),
             rec({"0001234", "2", "52601815000120", pad("PAPELARIA IGUAÇU LTDA", 80), "I",
                  pad("CND 000152012", 30), "2012-01-03", pad("", 10)}),
         },
         {}},
        {"AMMCOMPOSICAOCOMISSAOLICITACAO",
         {
             rec({"0001234", "11144477735", pad("", 80), "01", "2012", pad("2", 10), "001", "4",
                  pad("SECRETÁRIA", 50), "2"}),
             rec({"0001234", "12345678909", pad("ANA PAULA RIBEIRO", 80), "01", "2012", pad("2", 10), "001",
                  "3", pad("Presidente", 50), "1"}),
             rec({"0001234", "11144477735", pad("", 80), "03", "2012", pad("4", 10), "001", "4",
                  pad("SECRETÁRIA", 50), "2"}),
             rec({"0001234", "12345678909", pad("ANA PAULA RIBEIRO", 80), "03", "2012", pad("4", 10), "001",
                  "3", pad("Presidente", 50), "1"}),
             rec({"0001234", "93541134780", pad("RICARDO ALVES", 80), "06", "2012", pad("1", 10), "002", "6",
                  pad("PREGOEIRO", 50), "4"}),
         },
         {
             "1|NOME DO COMPONENTE DA COMISSÃO NÃO PODE SER VÁZIO.|MÓDULO CONTAS - CADASTRO DE LICITAÇÃO \r "
             "(LICITAÇÃO Nº: 1000212)",
             "3|NOME DO COMPONENTE DA COMISSÃO NÃO PODE SER VÁZIO.|MÓDULO CONTAS - CADASTRO DE LICITAÇÃO \r "
             "(LICITAÇÃO Nº: 1000312)",
         }},
        {"AMMLICITACAOXCONVENIO",
         {
             rec({"0001234", "03", "2012", pad("4", 10), pad("0152011", 9)}),
         },
         {}},
        {"AMMCOMISSAOLICITACAO",
         {
             rec({"0001234", "001", "0000015", "2012", "2012-01-02", "0000000002", "2012-01-02",
                  "2012-12-31"}),
             rec({"0001234", "002", "0000048", "2012", "2012-02-10", "0000000000", pad("", 10), pad("", 10)}),
         },
         {}},
        {"AMMQUADROSOCEMPRESA",
         {
             rec({"0001234", "2", "52601815000120", pad("4", 10), "03", "2012", "1", pad("43231948703", 14),
                  "05", "1", "2004-03-15", "000041200123456", pad("JOÃO CARLOS DE OLIVEIRA", 100)}),
             rec({"0001234", "2", "52601815000120", pad("1", 10), "06", "2012", "1", pad("43231948703", 14),
                  "05", "1", "2004-03-15", "000041200123456", pad("JOÃO CARLOS DE OLIVEIRA", 100)}),
             rec({"0001234", "2", "52601815000120", pad("4", 10), "03", "2012", "1", pad("52760189520", 14),
                  "00", "0", pad("", 10), "000000000000000", pad("MARIA DE FÁTIMA SANTOS", 100)}),
             rec({"0001234", "2", "52601815000120", pad("1", 10), "06", "2012", "1", pad("52760189520", 14),
                  "00", "0", pad("", 10), "000000000000000", pad("MARIA DE FÁTIMA SANTOS", 100)}),
         },
         {
             "3|CAMPO \"CARGO DO SÓCIO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS \r "
             "(CÓDIGO DO FORNECEDOR: 1)",
             "3|CAMPO \"TIPO DE REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
             "3|CAMPO \"DATA DO REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
             "3|CAMPO \"NÚMERO DO REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
             "4|CAMPO \"CARGO DO SÓCIO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS \r "
             "(CÓDIGO DO FORNECEDOR: 1)",
             "4|CAMPO \"TIPO DE REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
             "4|CAMPO \"DATA DO REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
             "4|CAMPO \"NÚMERO DO REGISTRO\" NÃO INFORMADO|MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS "
             "\r (CÓDIGO DO FORNECEDOR: 1)",
         }},
    };
    for (const auto& c : cases) {
        // Labels every failure of this iteration with the writer's name.
        SCOPED_TRACE(c.writer);
        auto out = run(c.writer);
        std::string expected;
        for (const auto& r : c.records)
            expected += r + "\r\n";
        // The decoded text gives a readable diff.
        EXPECT_EQ(from_win1252(out.bytes), expected);
        // The byte comparison checks the encoding itself: each accented letter must be its single
        // Windows-1252 byte.
        EXPECT_EQ(out.bytes, to_win1252(expected));
        EXPECT_EQ(test::log_lines(out.log), c.log);
        // Each writer must list exactly one file, of type Licitações.
        ASSERT_EQ(out.files.size(), 1u);
        EXPECT_EQ(out.files[0].tipo, "Licitações");
        // A file with any log row is marked Errors; one without is Generated.
        EXPECT_EQ(out.files[0].status, c.log.empty() ? gen::FileStatus::Generated : gen::FileStatus::Errors);
        // linhas holds the record count as text.
        EXPECT_EQ(out.files[0].linhas, std::to_string(c.records.size()));
    }
}

// The records' fields `first` and `second` (1-based), joined by "|", one per record.
std::vector<std::string> keys(const std::string& bytes, int first, int second) {
    // For a record starting "0001234|06|2012|1", keys(bytes, 2, 4) gives "06|1".
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Every record, the last included, is expected to end in CRLF as the writers write it; end
        // marks where this record stops.
        const auto end = bytes.find("\r\n", at);
        std::vector<std::string> fields;
        std::size_t from = at;
        for (;;) {
            const auto bar = bytes.find('|', from);
            // A bar beyond end belongs to a later record, so the text up to end is this record's
            // last field.
            if (bar == std::string::npos || bar > end) {
                fields.push_back(bytes.substr(from, end - from));
                break;
            }
            fields.push_back(bytes.substr(from, bar - from));
            from = bar + 1;
        }
        // Fields are trimmed, so a padded number such as pad("4", 10) compares as 4. fields.at
        // throws std::out_of_range if a record has fewer fields than asked.
        out.push_back(trimmed(fields.at(first - 1)) + "|" + trimmed(fields.at(second - 1)));
        // Skips the two CRLF bytes.
        at = end + 2;
    }
    return out;
}

// The four files the program has no data for are created empty and shown as not generated.
TEST_F(LicitationWriters, FilesWithoutDataAreNotGenerated) {
    // Each writer with the file name it must list.
    const std::pair<const char*, const char*> cases[] = {
        {"AMMREFERENCIAPRECO", "ammReferenciaPreco.TXT"},
        {"AMMCREDENCIADOEMLICITACAO", "ammCredenciadoEmLicitacao.TXT"},
        {"AMMSITUACAOLICITACAOEXERCSEGUINTE", "ammSituacaoLicitacaoExercSeguinte.TXT"},
        {"AMMORGAOOFICIALPUBLICACAO", "ammOrgaoOficialPublicacao.TXT"},
    };
    for (const auto& [writer, file] : cases) {
        SCOPED_TRACE(writer);
        auto out = run(writer);
        // The file exists on disk although it holds no bytes.
        EXPECT_TRUE(out.file_exists);
        EXPECT_EQ(out.bytes, "");
        EXPECT_TRUE(out.log.empty());
        ASSERT_EQ(out.files.size(), 1u);
        EXPECT_EQ(out.files[0].arquivo, file);
        // The file is shown as not generated, with a count of 0, even though it was created.
        EXPECT_EQ(out.files[0].status, gen::FileStatus::NotGenerated);
        EXPECT_EQ(out.files[0].linhas, "0");
    }
}

// In a bimester without licitations (nor commissions) every file is created without records, and the
// numbering check finds no modality to check.
TEST_F(LicitationWriters, ABimesterWithoutLicitationsWritesEmptyFiles) {
    // Takes every writer of the licitation group from the run order rather than a fixed list, so
    // each member of the group is covered.
    for (const auto& e : gen::run_order()) {
        if (e.group != gen::Group::Licitacoes) continue;
        SCOPED_TRACE(e.writer);
        // values(4) asks for a bimester in which the fixture has no licitation and no commission.
        auto out = run(e.writer, test::values(4));
        EXPECT_EQ(out.bytes, "");
        EXPECT_TRUE(out.log.empty());
        ASSERT_EQ(out.files.size(), 1u);
        // The status must be neither Errors nor Generated, whatever the writer.
        EXPECT_NE(out.files[0].status, gen::FileStatus::Errors);
        EXPECT_NE(out.files[0].status, gen::FileStatus::Generated);
    }
}

// With a database of 2012 or earlier the files keep to the licitations of the fiscal year; from 2013
// on, a licitation of an earlier year closed in the bimester is written too.
TEST_F(LicitationWriters, TheYearOfTheDatabaseDecidesWhetherEarlierLicitationsCount) {
    // Fields 3 and 4 are year and number; with MEXER 2012 only licitations of 2012 are written.
    EXPECT_EQ(keys(run("ammParticipacaoEmLicitacao").bytes, 3, 4),
              (std::vector<std::string>{"2012|4", "2012|4", "2012|1", "2012|1", "2012|1"}));
    // MEXER 2013 adds 1000311 of 2011, judged in the bimester, as the first record.
    ws_->sql("UPDATE CADCLI SET MEXER = '2013';");
    auto later = run("ammParticipacaoEmLicitacao");
    // MEXER is restored before the comparison, so later tests on the shared workspace see 2012
    // whatever this test's outcome.
    ws_->sql("UPDATE CADCLI SET MEXER = '2012';");
    EXPECT_EQ(keys(later.bytes, 3, 4),
              (std::vector<std::string>{"2011|3", "2012|4", "2012|4", "2012|1", "2012|1", "2012|1"}));
}

// A licitation resend through the run: only the checked files, in the resend order whatever the order
// they were asked in, and in them only the chosen licitations, whatever their dates. The numbering
// check still looks at the period.
TEST_F(LicitationWriters, AResendWritesTheChosenFilesForTheChosenLicitations) {
    // The full generator runs here instead of a single writer, to check which files a resend
    // writes and in what order.
    gen::Generator g(ws_->dm());
    gen::RunRequest req;
    req.empresa = 1;
    req.bimester = 1;
    req.reenvio = true;
    // Three boxes, asked in an order other than the one the files are listed in.
    req.resend = {gen::ResendBox::CertificadoRegularidade, gen::ResendBox::Licitacao,
                  gen::ResendBox::MapaPrecos};
    // Dispensa 1000612 lies outside bimester 1, yet it is written because it is chosen.
    req.licitations = {"1000612", "1000112"};
    req.output_dir = ws_->dir() / "reenvio";
    std::filesystem::create_directories(req.output_dir);
    auto result = g.run(req);
    EXPECT_EQ(result.outcome, gen::RunOutcome::Finished);
    // The run finishes, but the logged ammLicitacao makes the message report files with errors.
    EXPECT_EQ(result.message, "Existem arquivos gerados com erro");

    std::vector<std::string> listed, on_disk;
    for (const auto& f : g.files())
        listed.push_back(f.arquivo);
    // g.files() follows the resend order (licitation, quotes, certificates), not the order of
    // req.resend.
    EXPECT_EQ(listed, (std::vector<std::string>{"ammLicitacao.TXT", "ammMapaPrecosLicitacao.TXT",
                                                "ammCertificadoRegularidade2007.TXT"}));
    for (const auto& entry : std::filesystem::directory_iterator(req.output_dir))
        on_disk.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::sort(on_disk.begin(), on_disk.end());
    EXPECT_EQ(on_disk, (std::vector<std::string>{"ammCertificadoRegularidade2007.TXT", "ammLicitacao.TXT",
                                                 "ammMapaPrecosLicitacao.TXT"}));

    auto file = [&](const char* name) { return test::read_file(req.output_dir / name); };
    // The pregão of January and the dispensa of March (homologated after the bimester: in progress).
    EXPECT_EQ(keys(file("ammLicitacao.TXT"), 2, 4), (std::vector<std::string>{"06|1", "07|9"}));
    // Field 25 is the state: the dispensa reads T because its homologation falls after the
    // bimester.
    EXPECT_EQ(keys(file("ammLicitacao.TXT"), 4, 25), (std::vector<std::string>{"1|H", "9|T"}));
    // Three quotes of the chosen pregão and one of the dispensa; quotes of unchosen licitations
    // are left out.
    EXPECT_EQ(keys(file("ammMapaPrecosLicitacao.TXT"), 2, 4),
              (std::vector<std::string>{"06|1", "06|1", "06|1", "07|9"}));
    EXPECT_EQ(keys(file("ammCertificadoRegularidade2007.TXT"), 3, 5),
              (std::vector<std::string>{"52601815000120|F", "52601815000120|I"}));
    // The log holds only the numbering check. It still reports 1000412, which was not chosen,
    // because it belongs to the bimester.
    EXPECT_EQ(
        test::log_lines(g.log().rows()),
        (std::vector<std::string>{
            "1|MODALIDADE NÃO IDENTIFICADA NA LICITAÇÃO Nº 1/2012, SEQUÊNCIA NÃO VERIFICADA|MÓDULO COMPRAS - "
            "CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: 1000412)",
            "1|NÃO FOI ENCONTRADO O PREGÃO Nº 2/2012|MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE SE NÃO "
            "EXISTE QUEBRA DE SEQUÊNCIA",
        }));

    // The agreements and the commissions of the group always follow the period.
    auto resend = test::values();
    // With a resend choosing only 1000612, the agreement and commission files must match the
    // ordinary run byte for byte.
    resend.reenvio = true;
    resend.licitations = {"1000612"};
    for (const char* writer : {"AMMLICITACAOXCONVENIO", "AMMCOMISSAOLICITACAO"})
        EXPECT_EQ(run(writer, resend).bytes, run(writer).bytes) << writer;
}

// A long list of chosen licitations is bound value by value, in IN lists of at most 1500 values.
TEST_F(LicitationWriters, ALongListOfChosenLicitations) {
    // 3200 numbers that match no licitation.
    std::vector<std::string> numbers;
    for (int i = 0; i < 3200; ++i)
        numbers.push_back(std::to_string(9000000 + i));
    // 1000312 sits at index 1600 and 1000112 at the end, beyond the first 1500 values, so matches
    // must come from later IN lists too; that makes 3202 values in all.
    numbers.insert(numbers.begin() + 1600, "1000312");
    numbers.push_back("1000112");
    const auto list = layouts::in_list("A.NUMLIC", numbers);
    EXPECT_EQ(list.params.size(), numbers.size());
    // One placeholder per value, so no number is written into the SQL text.
    EXPECT_EQ(std::count(list.sql.begin(), list.sql.end(), '?'), 3202);
    EXPECT_EQ(list.sql.substr(0, 20), "(A.NUMLIC IN (?, ?, ");
    EXPECT_NE(list.sql.find("?) OR A.NUMLIC IN (?, "), std::string::npos);
    // A single value still gets its own parentheses around the IN.
    EXPECT_EQ(layouts::in_list("A.NUMLIC", {"7"}).sql, "(A.NUMLIC IN (?))");
    // An empty list becomes 1 = 0, which no row meets.
    EXPECT_EQ(layouts::in_list("A.NUMLIC", {}).sql, "1 = 0");

    auto v = test::values();
    v.reenvio = true;
    v.licitations = numbers;
    // Only the two real numbers give records: concorrência 4 and pregão 1.
    EXPECT_EQ(keys(run("ammParecerLicitacao", v).bytes, 2, 4), (std::vector<std::string>{"03|4", "06|1"}));
    // Chosen numbers that are no key (text, or longer than the key) match nothing and are never SQL.
    v.licitations = {"1000112') OR ('1' = '1", "1' OR '", "10001120", "1000212"};
    // Only 1000212 matches, so exactly one record, convite 2, is expected.
    EXPECT_EQ(keys(run("ammParecerLicitacao", v).bytes, 2, 4), (std::vector<std::string>{"01|2"}));
}

// The modality code: the first pattern the text contains, as stored, or upper-cased where a file asks;
// the SQL expression and the program agree.
TEST(LicitationModality, CodeOfTheModalityText) {
    // Each case gives the code that modality_code and the plain SQL expression must both return,
    // and the code from the upper-casing expression.
    struct Case {
        const char* licit;
        int code;  // 0: none
        int upper; // of the upper-cased text
    } cases[] = {
        {"MAT / SERV - CONVITE", 1, 1},
        {"OBRA CONVITE", 1, 1},
        {"TOMADA DE PREÇOS", 2, 2},
        {"MAT / SERV - CONCORRENCIA", 3, 3},
        {"CONCORRÊNCIA PÚBLICA", 3, 3},
        {"CONCURSO", 4, 4},
        {"LEILÃO", 5, 5},
        {"LEILAO", 0, 0},
        {"PREGÃO ELETRÔNICO", 6, 6},
        {"pregão presencial", 0, 6},
        {"DISPENSA", 7, 7},
        {"Dispensa por valor", 0, 7},
        {"INEXIGIBILIDADE", 8, 8},
        {"CONVITE - DISPENSA", 1, 1},
        {"CHAMAMENTO PÚBLICO", 0, 0},
        {"", 0, 0},
    };
    auto db = test::fresh_database();
    // Both expressions run on one bound value through RDB$DATABASE, the one-row system table of
    // Firebird, so the SQL and modality_code see the same input.
    const std::string sql = "SELECT " + layouts::modality_sql("T.LICIT") + " AS M, " +
                            layouts::modality_sql("T.LICIT", true) +
                            " AS U FROM (SELECT CAST(? AS VARCHAR(30)) AS LICIT FROM RDB$DATABASE) T";
    // Read together, the table shows that matching is by containment, case- and accent-sensitive
    // as stored. Upper-casing rescues lower case (pregão presencial gives 6) but not a missing
    // accent (LEILAO stays 0). For CONVITE - DISPENSA the convite pattern wins, so it is tried
    // before the dispensa one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.licit);
        // An absent code reads as 0, and so does a NULL from SQL.
        EXPECT_EQ(layouts::modality_code(c.licit).value_or(0), c.code);
        const auto rs = db->conn.query(sql, {std::string(c.licit)});
        const auto row = rs.row(0);
        EXPECT_EQ(row.integer("M").value_or(0), c.code);
        EXPECT_EQ(row.integer("U").value_or(0), c.upper);
    }
    std::vector<std::string> labels;
    for (const auto& m : layouts::licitation_modalities())
        labels.push_back(std::to_string(m.code) + " " + std::string(m.label));
    // Codes 1 to 8 in order. Each label ends in "Nº " so a number can follow, as in the log row
    // NÃO FOI ENCONTRADO O CONVITE Nº 2/2013.
    EXPECT_EQ(labels, (std::vector<std::string>{"1 O CONVITE Nº ", "2 A TOMADA Nº ", "3 A CONCORRENCIA Nº ",
                                                "4 O CONCURSO Nº ", "5 O LEILÃO Nº ", "6 O PREGÃO Nº ",
                                                "7 A DISPENSA Nº ", "8 O INEXIGIBILIDADE Nº "}));
    // Code 9 has no entry, so the lookup returns nullptr.
    EXPECT_EQ(layouts::licitation_modality(9), nullptr);
    // Each branch starts with a blank, so branches concatenate straight into a CASE. The pattern
    // for 7 is DISPEN, shorter than the word itself.
    EXPECT_EQ("CASE" + layouts::modality_when("A.MODALI", 1, 1) + layouts::modality_when("A.FLEGAL", 7, 7) +
                  " END",
              "CASE WHEN A.MODALI LIKE '%CONVITE%' THEN 1 WHEN A.FLEGAL LIKE '%DISPEN%' THEN 7 END");
    // The bare LIKE test, with pattern 5 keeping its tilde.
    EXPECT_EQ(layouts::modality_like("A.LICIT", 5), "A.LICIT LIKE '%LEILÃO%'");
}

// The numbering check of the licitation file, for a database of 2013: gaps and duplicates in several
// modalities, counted and named with the year of the run; a licitation of another year does not fill a
// gap; licitations whose text names no modality are reported once each and checked under no clause; a
// number used in another bimester of the year is no gap.
TEST(LicitationSequence, GapsAndDuplicatesPerModalityInTheYearOfTheRun) {
    // A workspace of its own, since this test needs MEXER 2013 and licitations different from the
    // shared fixture.
    test::WorkSpace ws(false);
    std::string script = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2013');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
)";
    // One scripted licitation: its number, process number, ano and text, with call and closing
    // dates in the defaulted fields.
    struct Lic {
        const char* numlic;
        int numpro;
        const char* ano;
        const char* licit;
        const char* opened = "2013-01-10"; // DATAE, published the next day, sent after ten days
        const char* closed = nullptr;      // DTENC, homologated (COMP 3) when given
    } lics[] = {
        {"1", 1, "2013", "MAT / SERV - CONVITE"},
        {"2", 3, "2013", "OBRA CONVITE"},
        {"3", 2, "2012", "MAT / SERV - CONVITE"},
        {"4", 2, "2013", "MAT / SERV - TOMADA"},
        {"5", 2, "2013", "OBRA TOMADA"},
        {"6", 5, "2013", "DISPENSA"},
        {"7", 7, "2013", "DISPENSA"},
        {"8", 4, "2013", "CHAMAMENTO PÚBLICO"},
        {"9", 8, "2013", "CREDENCIAMENTO"},
        {"10", 1, "2013", "PREGÃO PRESENCIAL"},
        {"11", 2, "2013", "PREGÃO ELETRÔNICO"},
        {"12", 3, "2013", "PREGÃO PRESENCIAL", "2013-02-20", "2013-03-05"},
        {"13", 4, "2013", "PREGÃO PRESENCIAL", "2013-03-10"},
    };
    for (const auto& l : lics) {
        // Each row gets an object over thirty letters and a value, and below three suppliers, so
        // none of the rules that logged rows in the first bimester test fires. Only numbering rows
        // remain. A row with a closing date gets COMP 3; one without gets a NULL DTENC and COMP 1.
        script +=
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, DATAE, DTPUB, DTENV, DTENC, COMP, DISCR, VALOR) "
            "VALUES ('" +
            std::string(l.numlic) + "', " + std::to_string(l.numpro) + ", '" + l.ano + "', '" + l.licit +
            "', '" + l.opened + "', DATEADD(1 DAY TO DATE '" + l.opened + "'), DATEADD(10 DAY TO DATE '" +
            l.opened + "'), " + (l.closed ? "'" + std::string(l.closed) + "', 3" : std::string("NULL, 1")) +
            ", 'OBJETO DESCRITO COM MAIS DE TRINTA LETRAS', 100);\n";
        // Three participants per licitation, since a convite with fewer logs a row.
        for (int codif = 1; codif <= 3; ++codif)
            script += "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('" + std::string(l.numlic) + "', " +
                      std::to_string(codif) + ");\n";
    }
    ws.sql(script);
    auto v = test::values();
    // The run's year matches MEXER, so the log rows name 2013.
    v.ano_exercicio = "2013";
    auto out = test::run_writer(ws, "ammLicitacao", v);
    // From 2013 on the file also has the convite of 2012 opened in the bimester; the check does not count it.
    EXPECT_EQ(keys(out.bytes, 2, 4).size(), 12u);
    const std::string quebra =
        "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE SE NÃO EXISTE QUEBRA DE SEQUÊNCIA";
    const std::string duplicada =
        "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE A EXISTÊNCIA DE MAIS DE UM "
        "PROCESSO COM O MESMO NÚMERO DE MODALIDADE";
    // Traced: the 2013 convites use 1 and 3, and the 2012 convite numbered 2 does not fill the
    // gap. Both tomadas use 2, and the dispensas use 5 and 7. Licitations 8 and 9 name no modality
    // and come first, once each. Pregões 1 to 3 run unbroken, so they log nothing.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "1|MODALIDADE NÃO IDENTIFICADA NA LICITAÇÃO Nº 4/2013, SEQUÊNCIA NÃO VERIFICADA|MÓDULO COMPRAS - "
            "CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: 8)",
            "1|MODALIDADE NÃO IDENTIFICADA NA LICITAÇÃO Nº 8/2013, SEQUÊNCIA NÃO VERIFICADA|MÓDULO COMPRAS - "
            "CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: 9)",
            "1|NÃO FOI ENCONTRADO O CONVITE Nº 2/2013|" + quebra,
            "1|A TOMADA Nº 2/2013 , PARECE ESTAR COM A MODALIDADE DUPLICADA|" + duplicada,
            "1|NÃO FOI ENCONTRADO A DISPENSA Nº 6/2013|" + quebra,
        }));
    ASSERT_EQ(out.files.size(), 1u);
    // The numbering rows alone are enough to mark the file Errors.
    EXPECT_EQ(out.files[0].status, gen::FileStatus::Errors);

    // March and April: pregão 3, opened in February, was homologated in March, and pregão 4 opened in
    // March; both numbers are used once in the year.
    auto second = test::values(2);
    second.ano_exercicio = "2013";
    out = test::run_writer(ws, "ammLicitacao", second);
    // Pregão 3 is written in both bimesters, opened in the first and homologated in the second.
    EXPECT_EQ(keys(out.bytes, 2, 4), (std::vector<std::string>{"06|3", "06|4"}));
    EXPECT_EQ(test::log_lines(out.log), std::vector<std::string>{});
    ASSERT_EQ(out.files.size(), 1u);
    // With no log rows the file is Generated.
    EXPECT_EQ(out.files[0].status, gen::FileStatus::Generated);
}

} // namespace
