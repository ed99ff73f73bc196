/*
 * Fetches a captcha and announces each step through changed(): once when the request starts and
 * once when it ends, with busy() already updated both times.
 */
#include "pages/account/graphical_code_rep_rq.h"

namespace kelo {

GraphicalCodeRepRq::GraphicalCodeRepRq(QObject* parent) : StateNotifier(GetCaptchaResp{}, parent) {}

Future<bool> GraphicalCodeRepRq::fetch() {
    if (busy_) return Future<bool>::ready(false);
    busy_ = true;
    emit changed();
    Promise<bool> done;
    api_.graphicalCodeGet().then(this, [this, done](const ApiOutcome<BaseApiModelEx<GetCaptchaResp>>& outcome) {
        busy_ = false;
        const BaseApiModelEx<GetCaptchaResp>* r = outcome.taken();
        const bool ok = r && r->data;
        // The code and the counter change before setState(), because its listeners run inside that
        // call and read both.
        if (ok) {
            typedCode_.clear();
            ++refreshCount_;
            setState(*r->data);  // emits changed()
        } else {
            emit changed();
        }
        done.resolve(ok);
    });
    return done.future();
}

QByteArray GraphicalCodeRepRq::pictureBytes(const QString& imageData) {
    // "data:image/png;base64,QUJD" and the bare "QUJD" both leave "QUJD", which decodes to the
    // bytes of "ABC".
    const qsizetype comma = imageData.lastIndexOf(u',');
    const QString payload = comma >= 0 ? imageData.mid(comma + 1) : imageData;
    if (payload.trimmed().isEmpty()) return {};
    auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

}  // namespace kelo

#include "moc_graphical_code_rep_rq.cpp"
