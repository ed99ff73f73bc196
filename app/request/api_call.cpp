#include "request/api_call.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApiCall, "kelo.api_call")

namespace kelo {

void logUnreadableAnswer(const QString& path, const Error& error) {
    qCWarning(lcApiCall).noquote() << "unreadable answer of" << path << ":" << error.message;
}

namespace {

// The client tells every failure but an answer that came empty or does not
// read: that one is told here, to a call that asks to be told itself.
void tellUnreadAnswer(bool showMsg, LostAnswerTold lostTold) {
    if (Navigator* nav = Global::navigator(); showMsg && lostTold == LostAnswerTold::byClient && nav)
        nav->showToast(t().feedback.networkError);
}

}  // namespace

namespace api_detail {

void readEnvelopeHead(const std::optional<Json>& body, bool& hasCode, qint64& code, std::optional<QString>& msg) {
    hasCode = false;
    code = 0;
    msg.reset();
    if (!body || !body->isObject()) return;
    if (const Json* c = body->find(u"code"); c && !c->isNull()) {
        if (!c->isNumber()) return;
        code = c->toInt();
    }
    hasCode = true;
    if (const Json* m = body->find(u"msg"); m && m->isString()) msg = m->toString();
}

QString refusalMessage(qint64 code, const std::optional<QString>& msg) {
    if (code == 101101) return t().feedback.loginExpired;
    return msg.value_or(t().feedback.networkError);
}

QString unknownTold(const QString& path, const HttpOutcome& outcome, bool unread, const std::optional<Error>& readError,
                    bool showMsg, LostAnswerTold lostTold) {
    if (!unread) return outcome.untold.value_or(t().feedback.networkError);
    if (readError) logUnreadableAnswer(path, *readError);
    tellUnreadAnswer(showMsg, lostTold);
    return t().feedback.networkError;
}

}  // namespace api_detail

}  // namespace kelo
