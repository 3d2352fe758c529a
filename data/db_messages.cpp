/*
 * Chooses the message boxes for a database error text. It searches an upper-cased copy for fixed
 * patterns in a set order, and every pattern that matches adds its own box, so one message can
 * raise several. The lock pattern also calls lock_lookup to name who locked the database. If
 * nothing matched, a single generic box holding the original text is returned.
 */
#include "data/db_messages.h"

#include "data/routines.h"

namespace korval {
namespace {

// A line feed and the message from where the pattern starts up to and including the next double
// quote (or to the end).
std::string extract(std::string_view message, std::size_t at) {
    // Stops at the first quote after the pattern and keeps it. For example, for `FK_PED on
    // "ITENS"` it yields "\nFK_PED on \"".
    auto quote = message.find('"', at);
    auto end = quote == std::string_view::npos ? message.size() : quote + 1;
    return "\n" + std::string(message.substr(at, end - at));
}

std::string_view trim_blanks(std::string_view s) {
    // Only spaces are removed, so "S " or " S" still count as locked.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::optional<LockInfo> look_up(const std::function<std::optional<LockInfo>()>& lock_lookup) {
    // Both a missing callback and a thrown exception become nullopt, so the caller needs a single
    // check.
    if (!lock_lookup) return std::nullopt;
    try {
        return lock_lookup();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::vector<DbMessageBox> trata_erro_banco(std::string_view message,
                                           const std::function<std::optional<LockInfo>()>& lock_lookup) {
    using Icon = DbMessageBox::Icon;
    // Matching uses upper, while positions found in it are used as offsets into message by
    // extract.
    const std::string upper = upper_ascii(message);
    const std::string msg(message);
    constexpr auto npos = std::string::npos;
    std::vector<DbMessageBox> boxes;

    // This is the only box with terminate_app set; it shows the original, not upper-cased,
    // message.
    if (upper.find("DEADLOCK") != npos)
        boxes.push_back(
            {"Atenção",
             "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
             "problema entre em contato com seu representante ou suporte técnico, informando o "
             "problema abaixo.\r\rDescrição do problema: \r" +
                 msg,
             Icon::Warning, true});

    if (auto at = upper.find("VALOR_MENOR_ANULADO"); at != npos)
        boxes.push_back({"Erro",
                         "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                         "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:" +
                             extract(message, at),
                         Icon::Error, false});

    if (auto at = upper.find("FK_"); at != npos)
        boxes.push_back({"Erro",
                         "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                         "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:" +
                             extract(message, at),
                         Icon::Error, false});

    // This box, like the unknown-column one, appends the upper-cased text rather than the
    // original.
    if (upper.find("UNIQUE INDEX") != npos || upper.find("PK_") != npos)
        boxes.push_back(
            {"Erro",
             "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
             "cancelada.\r" +
                 upper,
             Icon::Error, false});

    if (upper.find("MUST HAVE A VALUE") != npos)
        boxes.push_back({"Erro",
                         "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor",
                         Icon::Error, false});

    if (upper.find("COLUMN UNKNOWN") != npos)
        boxes.push_back({"Erro",
                         "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                         "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                         "Anterior\r\rErro Campo Não Encontrado:" +
                             upper,
                         Icon::Error, false});

    // The patterns hold lower-case accented letters because only a to z are upper-cased.
    if (upper.find("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") != npos ||
        upper.find("FALHA CATASTRóFICA") != npos) {
        // If the look-up fails, no box is added here, and the generic box follows only when no
        // other pattern matched.
        if (auto lock = look_up(lock_lookup)) {
            // Only "S" names the lock holder and message. Any other value shows the raw message
            // alone.
            if (trim_blanks(lock->bloqbanco) == "S")
                boxes.push_back({"Erro",
                                 "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                 "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                 "bloqueio: " +
                                     lock->bloqnome + "\r" + "Mensagem do usuário: " + lock->bloqmsg + "\r" +
                                     "\r" + "Erro:" + msg,
                                 Icon::Error, false});
            else
                boxes.push_back({"Erro", msg, Icon::Error, false});
        }
    }

    // This keeps the promise of at least one box.
    if (boxes.empty()) boxes.push_back({"Erro", "Ocorreram Problemas...\r" + msg, Icon::Error, false});
    return boxes;
}

} // namespace korval
