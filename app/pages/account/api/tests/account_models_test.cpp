// The account models against answers shaped as the back-end sends them.
#include "pages/account/models/account_models.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace account_models_test {

// Feeds literal JSON answers through the account models' fromJson and checks the fields read, the
// rejections and the text toJson writes back. The tests turn literals into Json with parse, and
// written turns a Json into compact text, so key order and number form are compared as well. A
// rejected answer is a result that tests false. A literal that is not JSON is recorded as a
// failure inside parse, so a typo cannot pass for an expected rejection. The tests share no state
// and send no requests.
Json parse(const char* text) {
    auto r = Json::parse(QByteArray(text));
    EXPECT_TRUE(r) << text;
    return r ? *r : Json();
}

QByteArray written(const Json& value) { return Json::write(value); }

TEST(AccountModels, sign_in_answer_reads_the_token_and_an_envelope_without_data_has_none) {
    // The fractional accessExpire is cut, not refused: 604800.9 reads as 604800, and the writer
    // below gives back the whole number.
    auto r = LoginRespInterface::fromJson(parse(
        R"({"code":0,"msg":"ok","data":{"accessExpire":604800.9,"accessToken":"t-1","needPassword":true,"refreshAfter":302400}})"));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    ASSERT_TRUE(r->data);
    EXPECT_EQ(r->data->accessExpire, 604800);
    EXPECT_EQ(r->data->accessToken, "t-1");
    EXPECT_TRUE(r->data->needPassword);
    // Both a null data and a missing one count as a readable envelope, whatever the code. Callers
    // must therefore test data before using it, even when the result itself is true.
    for (const char* noData : {R"({"code":0,"msg":"ok","data":null})", R"({"code":101009,"msg":"captcha"})"}) {
        auto e = LoginRespInterface::fromJson(parse(noData));
        ASSERT_TRUE(e) << noData;
        EXPECT_FALSE(e->data) << noData;
    }
    // The writer shape every {code, msg, data} model shares.
    EXPECT_EQ(written(r->toJson()),
              R"({"code":0,"msg":"ok","data":{"accessExpire":604800,"accessToken":"t-1","needPassword":true,"refreshAfter":302400}})");
}

TEST(AccountModels, rejects_answers_that_break_the_reading_rules) {
    // Each literal has one defect: a missing token, a number where the token text belongs, a code
    // sent as text, and an array in place of the data object. None of them is converted or filled
    // with a default.
    const char* bad[] = {
        R"({"code":0,"msg":"ok","data":{"accessExpire":1,"needPassword":false,"refreshAfter":1}})",       // no token
        R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":7,"needPassword":false,"refreshAfter":1}})",
        R"({"code":"0","msg":"ok"})",
        R"({"code":0,"msg":"ok","data":[]})",
    };
    for (const char* text : bad) EXPECT_FALSE(LoginRespInterface::fromJson(parse(text))) << text;
    // The counts do not stand in for the rows: a page without its list key is rejected.
    EXPECT_FALSE(BrandListInterface::fromJson(parse(R"({"code":0,"msg":"ok","data":{"brandNum":1,"count":1,"selfCreateCount":0}})")));
    // One incomplete row, here with nothing but an id, makes the whole answer unreadable; the row
    // is not skipped.
    EXPECT_FALSE(StoreListInterface::fromJson(parse(R"({"code":0,"msg":"ok","data":{"count":1,"list":[{"id":1}]}})")));
}

TEST(AccountModels, brand_page_reads_optional_keys_as_null_and_brand_version_counts_as_zero) {
    // The count of 41 goes with two rows, so count is read as sent and not checked against the
    // length of the list.
    auto r = BrandListInterface::fromJson(parse(R"({"code":0,"msg":"ok","data":{"brandNum":2,"count":41,"list":[
        {"id":1001,"industry":"茶饮","isTry":0,"logo":"https://x/l.png","name":"甲","brandVersion":2},
        {"id":1002,"name":"乙","logo":null}],"selfCreateCount":1}})"));
    ASSERT_TRUE(r && r->data) << (r ? "" : r.error().message.toStdString());
    EXPECT_EQ(r->data->count, 41);
    ASSERT_EQ(r->data->list.size(), 2);
    EXPECT_EQ(r->data->list[0].brandVersionOrZero(), 2);
    const BrandOrStoreListItem& bare = r->data->list[1];
    EXPECT_FALSE(bare.brandVersion);
    EXPECT_EQ(bare.brandVersionOrZero(), 0);
    EXPECT_FALSE(bare.industry || bare.isTry || bare.logo);
    // Optional keys that were absent are written as null, not left out. brandVersion is null here
    // too, because the zero comes from brandVersionOrZero and is not stored in the field.
    EXPECT_EQ(written(bare.toJson()), R"({"id":1002,"industry":null,"isTry":null,"logo":null,"name":"乙","brandVersion":null})");

    // An empty list is a valid page, unlike a missing list key.
    auto stores = StoreListInterface::fromJson(parse(R"({"code":0,"msg":"ok","data":{"count":0,"list":[]}})"));
    ASSERT_TRUE(stores && stores->data);
    EXPECT_TRUE(stores->data->list.isEmpty());
    // The writer shape every {count, list} model shares.
    EXPECT_EQ(written(stores->data->toJson()), R"({"count":0,"list":[]})");
}

TEST(AccountModels, registration_form_writes_its_five_keys_and_the_industry_tree_reads_recursively) {
    UsrRegisterReq req;
    // An untouched form still writes all its keys, with -1 as the industry and empty texts for the
    // rest.
    EXPECT_EQ(written(req.toJson()), R"({"industryId":-1,"mobile":"","password":"","storeName":"","viCode":""})");
    req.industryId = 12;
    req.mobile = QStringLiteral("13800000000");
    req.storeName = QStringLiteral("文三路店");
    EXPECT_EQ(written(req.toJson()),
              R"({"industryId":12,"mobile":"13800000000","password":"","storeName":"文三路店","viCode":""})");

    // The two leaves differ: the first has no children key, the second has a null one. Both must
    // read as unset, not as an empty list.
    auto init = BaseApiModelEx<StoreCreateInfoInitResp>::fromJson(parse(R"({"code":0,"msg":"ok","data":{
        "industryList":[{"label":"餐饮","value":1,"children":[{"label":"茶饮","value":11},{"label":"咖啡","value":12,"children":null}]}],
        "storeNumList":[{"key":1,"value":"1家"}]}})"));
    ASSERT_TRUE(init && init->data) << (init ? "" : init.error().message.toStdString());
    const BrandIndustryStruct& root = init->data->industryList.at(0);
    // The assertions stop the test before an unset children is dereferenced or a missing row is
    // indexed.
    ASSERT_TRUE(root.children);
    ASSERT_EQ(root.children->size(), 2);
    EXPECT_EQ(root.children->at(1).value, 12);
    EXPECT_FALSE(root.children->at(0).children);  // a leaf
    EXPECT_FALSE(root.children->at(1).children);
    EXPECT_EQ(init->data->storeNumList.at(0).value, "1家");

    auto done = BaseApiModelEx<UsrRegisterResp>::fromJson(parse(
        R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":"t","brandId":5,"refreshAfter":2,"storeId":6}})"));
    ASSERT_TRUE(done && done->data);
    EXPECT_EQ(done->data->storeId, 6);
    // The same answer as above without brandId, which shows that this key is required.
    EXPECT_FALSE(BaseApiModelEx<UsrRegisterResp>::fromJson(parse(
        R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":"t","refreshAfter":2,"storeId":6}})")));
}

TEST(AccountModels, login_conflict_reads_its_flag) {
    auto r = LoginConflictCheckRes::fromJson(parse(R"({"code":0,"msg":"ok","data":{"logging":true}})"));
    ASSERT_TRUE(r && r->data);
    EXPECT_TRUE(r->data->logging);
    // A number is not taken for a flag: 1 is rejected where true is read.
    EXPECT_FALSE(LoginConflictCheckRes::fromJson(parse(R"({"code":0,"msg":"ok","data":{"logging":1}})")));
}

TEST(AccountModels, captcha_needs_its_id_and_picture_and_writes_both) {
    auto r = BaseApiModelEx<GetCaptchaResp>::fromJson(
        parse(R"({"code":0,"msg":"ok","data":{"captchaId":"c-1","imageData":"data:image/png;base64,AAAA"}})"));
    ASSERT_TRUE(r && r->data);
    EXPECT_EQ(r->data->captchaId, "c-1");
    // Compared as Json values and not as text, unlike the writer checks above.
    EXPECT_EQ(r->data->toJson(), parse(R"({"captchaId":"c-1","imageData":"data:image/png;base64,AAAA"})"));
    // A required key that is null fails in the same way as one that is absent.
    for (const char* bad : {R"({"code":0,"msg":"ok","data":{"captchaId":"c-1"}})",
                            R"({"code":0,"msg":"ok","data":{"captchaId":null,"imageData":""}})"})
        EXPECT_FALSE(BaseApiModelEx<GetCaptchaResp>::fromJson(parse(bad))) << bad;
}

}  // namespace account_models_test
