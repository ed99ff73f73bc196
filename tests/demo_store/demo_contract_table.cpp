// Each endpoint the demo store serves, with the keys the back-end reads from
// its request (the notation is in demo_contract.h), every one with its type;
// then the records that several requests carry, named once.
#include "demo_contract.h"

namespace kelo::demo {

const std::vector<ContractLine>& contractTable() {
    static const std::vector<ContractLine> table{
    // The shift: open check, opening, preview, hand-over, records, staff, the terminal's sign-in and out.
    {"GET", u"api/store/v1/assistant/handover/padCashStoreCheck", u"storeId:int"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck", u""},
    {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverOpen", u"pettyCash:num", "resend"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverPreview", u""},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverPreviewDetail", u"handoverRecordsId:int"},
    {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverNew",
     u"handoverRecordsId:int isPrint:bool pettyCash:num pettyCashRemark:text submitAmount:num submitAmountRemark:text", "record"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsListNew",
     u"date:list<text> handoverTime:text page:int pageSize:int userId:int"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsDetailNew", u"recordId:int"},
    {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew",
     u"recordId:int cashierEquipmentId:text", "resend"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverUnfinishedRecordsList",
     u"date:list<text> startTime:text? page:int pageSize:int userId:int"},
    {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverStaffList", u""},
    {"POST", u"api/store/v1/assistant/handover/padCashStoreLogin", u"", "resend"},
    {"POST", u"api/store/v1/assistant/handover/padCashStoreLoginOut", u"", "resend"},
    // The checkstand: goods, the server cart, redemption codes.
    {"GET", u"api/store/v1/assistant/goods/get-list", u"channel:int name:text? memberId:int? deskId:int? desk:int? isEatIn:bool? goodsIds:text?"},
    {"GET", u"api/store/v1/assistant/goods/get-one", u"channel:int memberId:int? isEatIn:bool? id:int? productSn:text? deskId:int?"},
    {"POST", u"api/store/v1/assistant/goods/get-batch-one", u"channel:int goodsList:[id:int]", "read"},
    {"POST", u"api/store/v1/assistant/cart/get-list-post",
     u"channel:int? memberId:int? orderType:int=0|2? preOrderCartId:text? deskId:int? cartType:int=2|4? "
     u"saleDouyinVerifySelectedCoupon:[@TiktokCoupon]? saleMeituanVerifySelectedCoupon:[@MeituanCoupon]? "
     u"cashierDiscountJoinOrder:@CashierDiscountJoinOrder? cashierDiscountJoinGoods:[@CashierDiscountJoinGoods]? "
     u"checkDiscount:bool? inputDiscount:bool?", "read"},
    {"POST", u"api/store/v1/assistant/cart/add",
     u"channel:int goodsId:int num:int weightValue:num weightUnit:int? price:num specId:int uuid:text "
     u"attrStruct:[@GoodsCartExtra] ingredientStruct:[@GoodsCartExtra] type:int specName:text? md5:text "
     u"uuidStrForMd5:text randomSalt:text number:int printerId:int isTempGoods:bool notJoinDiscountPrice:num? "
     u"deskId:int? cartType:int=2|4? waitCall:int? optionalGoodsCart:[@SetMealPart]? fixedGoodsCart:[@SetMealPart]?", "record"},
    {"POST", u"api/store/v1/assistant/cart/batch-add", u"goodsList:[@CartLineRequest]", "record",
     u"api/store/v1/assistant/cart/get-list-post"},
    {"POST", u"api/store/v1/assistant/cart/cartAddSub", u"channel:int id:int num:int deskId:int? cartType:int=2?", "record"},
    {"POST", u"api/store/v1/assistant/cart/remove", u"channel:int id:int deskId:int? cartType:int=2?", "resend"},
    {"POST", u"api/store/v1/assistant/cart/empty-cart", u"channel:int=0 deskId:int? cartType:int?", "resend"},
    {"GET", u"api/store/v1/assistant/cart/check-goods", u"channel:int=0"},
    {"GET", u"api/store/v1/assistant/cart/get-store-must-plan", u"deskId:int? orderType:int=0|2"},
    {"GET", u"api/store/v1/assistant/setting/noGoodsSetting", u""},
    {"GET", u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail", u"verifyCode:text"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify", u"id:int", "unknown"},
    {"GET", u"api/application/v1/creditShop/verify-detail", u"verifyCode:text"},
    {"POST", u"api/application/v1/creditShop/confirm-verify",
     u"creditShopOrderId:int goods:[attrStruct:[id:int name:text num:int=1] goodsId:int goodsType:int=0 num:int=1 "
     u"specId:int]", "unknown"},
    {"GET", u"api/sale/v1/douyinVerify/saleCertificatePrepare", u"shortUrl:text? code:text? couponType:int=1|-1|0"},
    {"POST", u"api/sale/v1/meituan/tuangou/meituanCouponPrepare", u"code:text", "read"},
    // The sale road: confirm, submit, pay, pay status, cancel.
    {"POST", u"api/store/v1/assistant/order/confirm",
     u"afterPay:bool? balanceDiscount:bool cash:bool? cashierDiscountJoinGoods:[@CashierDiscountJoinGoods]? "
     u"cashierDiscountJoinOrder:@CashierDiscountJoinOrder? cashPrice:num? couponId:int couponIds:list<int> "
     u"customPayPrice:num? customPayType:int? customPayData:[@CustomPayItem]? deskId:int? equity:@OrderEquity "
     u"exchangeGoodsData:[@ExchangeGoods]? freightCouponId:int giveChangePrice:num? isFirst:bool? memberId:int? "
     u"orderType:int? priceChange:{changePrice:num join:bool}? priceSmall:{join:bool}? reverseCheckoutOrderId:int? "
     u"orderGoods:[@ConfirmOrderGoods]? saleDouyinVerifySelectedCoupon:[@TiktokCoupon]? "
     u"saleDouyinVerifySelectedVoucherCoupon:[@DouyinVoucher]? saleMeituanVerifySelectedCoupon:[@MeituanCoupon]? "
     u"saleMeituanVerifySelectedVoucherCoupon:[@MeituanVoucher]? usedBalanceVal:num? usedCredit:bool? "
     u"usedCreditVal:int? wechatPrimaryScan:bool? wechatScanned:bool? isMultiplePay:bool? iccardId:int? "
     u"iccardPrice:num? reverseCheckoutOrder:bool? bookTime:text? bookingTime:text? "
     u"orderServiceFeeNew:@ServiceFeeNew? orderServiceFeeUseNew:bool? reverseAfterOrderId:int? "
     u"onAccountPersonId:int? onAccountPrice:num? onAccountRemark:text?", "read"},
    {"POST", u"api/store/v1/assistant/order/submit",
     u"onAccountPersonId:int? onAccountPrice:num? onAccountRemark:text? afterPay:bool? appid:any? "
     u"balanceDiscount:bool canUseBalanceAll:bool cash:bool cashierDiscountJoinGoods:[@CashierDiscountJoinGoods]? "
     u"cashierDiscountJoinOrder:@CashierDiscountJoinOrder? cashierEquipmentId:text? cashPrice:num? couponId:int "
     u"couponIds:list<int> customPayPrice:num? customPayType:int? customPayData:[@CustomPayItem]? deskId:int? "
     u"equity:@OrderEquity exchangeGoodsData:[@ExchangeGoods] exchangeGoodsId:int flapper:text? freightCouponId:int "
     u"giveChangePrice:num? iccardId:int? iccardPrice:num? isMultiplePay:bool memberId:int? needAutoFinish:int? "
     u"orderGoods:[@ConfirmOrderGoods]? orderGoodsRemark:[uuid:text remark:text] orderType:int? payPrint:int? "
     u"depositPrint:int? priceChange:{changePrice:num join:bool}? priceSmall:{join:bool}? remark:text? "
     u"reverseCheckoutOrderId:int? saleDouyinVerifySelectedCoupon:[@TiktokCoupon]? "
     u"saleDouyinVerifySelectedVoucherCoupon:[@DouyinVoucher]? saleMeituanVerifySelectedCoupon:[@MeituanCoupon]? "
     u"saleMeituanVerifySelectedVoucherCoupon:[@MeituanVoucher]? usedBalanceVal:num? usedCredit:bool? "
     u"usedCreditVal:int? wechatPrice:num wechatPrimaryScan:bool wechatScanned:bool bookTime:text? "
     u"bookingTime:text? goodsPrinter:[printerId:int goodsId:int] orderServiceFeeNew:@ServiceFeeNew? "
     u"autoClearDesk:int thirdPartyCouponVerifyScene:int", "record", u"api/store/v1/assistant/cart/get-list-post"},
    {"POST", u"api/store/v1/assistant/order/cancel",
     u"closeType:int id:int isPayment:bool? memberId:int? orderPrint:bool? reverseCheckoutOrder:bool? "
     u"reverseCheckoutOrderGoods:[num:int orderGoodsId:int refundType:int remark:text? md5:text?]? "
     u"reverseCheckoutReason:text?", "unknown"},
    // The account: sign-in, brands and stores, registration, SMS codes.
    {"POST", u"api/user/v1/login-password",
     u"mobile:text password:text captchaId:text captchaCode:text captchaSupported:bool=true", "resend"},
    {"POST", u"api/user/v1/login-mobile", u"mobile:text viCode:text", "resend"},
    {"GET", u"api/brand/v1/list", u"page:int pageSize:int"},
    {"GET", u"api/brand/v1/store-list", u"page:int pageSize:int brandId:int"},
    {"GET", u"api/brand/v1/create/init", u""},
    {"POST", u"api/store/v1/assistant/user/register-user",
     u"industryId:int mobile:text password:text storeName:text viCode:text", "resend"},
    {"POST", u"api/user/v1/set-password", u"password:text confirmPassword:text", "resend"},
    {"GET", u"api/user/v1/get-captcha", u""},
    {"POST", u"api/user/v1/send-message", u"mobile:text scene:int captchaId:text captchaCode:text", "resend"},
    // The loads of the signed-in store.
    {"GET", u"api/brand/v1/setting/checkstandTemporaryGoodsSettingGet", u""},
    {"GET", u"api/store/v1/assistant/order/getStoreCashierDiscount", u""},
    {"GET", u"api/store/v1/store/get-mqtt-key", u""},
    {"POST", u"api/store/v1/store/storeMqttTest", u"deviceId:text", "resend"},
    {"GET", u"api/store/v1/store/getPerm", u""},
    {"GET", u"api/store/v1/assistant/user/is-single-store", u""},
    {"GET", u"api/brand/v1/setting/get", u""},
    {"GET", u"api/brand/v1/setting/getGoodsSetting", u""},
    {"GET", u"api/store/v1/assistant/user/get-info", u""},
    {"GET", u"api/store/v1/store/get", u"id:int"},
    {"POST", u"api/store/v1/store/store-save-type", u"identify:text value:text", "resend"},
    {"POST", u"api/brand/v1/brand/save-type", u"identify:text value:text", "resend"},
    {"GET", u"api/store/v1/store/get-list", u"pageSize:int=999999"},
    {"GET", u"api/brand/v1/brandExpressList", u""},
    {"GET", u"api/common/v1/customer/customer-info", u"brandId:int?"},
    {"GET", u"api/store/v1/assistant/setting/priceSmallSetting", u""},
    {"GET", u"api/order/v1/order/goodsBookingOrderCount", u""},
    {"POST", u"api/common/v1/attach/global-upload", u"", "resend"},  // a multipart form, no JSON keys
    // Members: lookup, search, registration, the member code's authorisation.
    {"GET", u"api/store/v1/assistant/member/assistantMember", u"memberId:int? mobile:text? qrToken:text?"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberList", u"memberId:int? mobile:text? qrToken:text?"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberAdd",
     u"birthday:text mobile:text name:text code:int sex:int levelId:int level:any?", "record"},
    {"POST", u"api/member/v1/member/brandMemberRegisterVerifyCodeSend", u"mobile:text captchaId:text captchaCode:text", "resend"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberAuthQrcode", u"", "read"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberCheckLoginInfo", u"uniqueKey:text", "read"},
    {"GET", u"api/brand/v1/setting/getLoginDefaultMemberInfo", u""},
    // The member's profile edits, cards, coupons, points, balance and records.
    {"POST", u"api/member/v1/member/edit-birthday", u"id:int birthday:text", "resend"},
    {"POST", u"api/member/v1/member/edit-name", u"id:int name:text", "resend"},
    {"POST", u"api/member/v1/member/edit-sex", u"id:int sex:int", "resend"},
    {"POST", u"api/member/v1/member/set-level", u"id:int levelId:int", "resend"},
    {"POST", u"api/member/v1/member/brandMemberChangeMobile", u"id:int mobile:text", "resend"},
    {"POST", u"api/member/v1/member/blacklist-change", u"brandId:int memberId:int state:int", "resend"},
    {"POST", u"api/application/v1/memberCard/manualBindMember", u"memberCardId:int memberId:int isRenew:int=0|1", "unknown"},
    {"POST", u"api/application/v1/memberCard/deleteBindMember", u"id:int memberId:int", "resend"},
    {"POST", u"api/member/v1/member/coupon-delete", u"id:int memberId:int", "resend"},
    {"POST", u"api/application/v1/giftCard/memberCardExchange", u"id:int memberId:int", "unknown"},
    {"POST", u"api/member/v1/member/credit-send", u"credit:int memberId:int mode:int=0|1 remark:text", "unknown"},
    {"POST", u"api/member/v1/member/balance-recharge",
     u"balance:num memberId:int rechargeBalance:num remark:text storeBalanceCardId:int", "unknown"},
    {"POST", u"api/sale/v1/collectionPoint/member/adjust", u"memberId:int adjustType:int=1|2 pointNum:int remark:text", "unknown"},
    {"POST", u"api/member/v1/balance/refund", u"id:int", "unknown"},
    {"POST", u"api/application/v1/giftCard/refund", u"orderId:int refundPrice:num?", "unknown"},
    {"POST", u"api/application/v1/memberCard/memberCardRefund", u"orderId:int refundPrice:num?", "unknown"},
    {"GET", u"api/member/v1/level/list", u""},
    {"GET", u"api/member/v1/storeBalance/member-balance", u"memberId:int page:int pageSize:int"},
    {"GET", u"api/member/v1/member/brandMemberChangeMobileLog", u"id:int"},
    {"GET", u"api/sale/v1/collectionPoint/member/current", u"memberId:int"},
    {"GET", u"api/sale/v1/collectionPoint/member/record", u"memberId:int page:int pageSize:int=20"},
    {"GET", u"api/member/v1/operation/customerOperationCouponPreview", u"memberId:int"},
    {"POST", u"api/member/v1/operation/customerOperationCouponSend", u"memberId:int actionCode:text", "unknown"},
    {"GET", u"api/member/v1/operation/customerOperationRemarkList", u"memberId:int page:int pageSize:int=10"},
    {"POST", u"api/member/v1/operation/customerOperationRemarkAdd", u"memberId:int remark:text", "unknown"},
    {"POST", u"api/member/v1/operation/customerOperationRemarkDelete", u"id:int", "resend"},
    {"GET", u"api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet", u""},
    {"GET", u"api/member/v1/member/CustomerSegmentationGetSetting", u""},
    {"GET", u"api/member/v1/balance/log", u"page:int pageSize:int memberKeyword:text? time:text?"},
    {"GET", u"api/member/v1/member/coupon-log",
     u"page:int pageSize:int memberId:int couponType:int? couponName:text? time:text?"},
    {"GET", u"api/member/v1/credit/log", u"page:int pageSize:int memberKeyword:text? time:text?"},
    {"GET", u"api/application/v1/memberCard/manageList", u"memberId:int page:int pageSize:int canUse:int=0|1|2"},
    {"GET", u"api/member/v1/member/coupon", u"memberId:int page:int pageSize:int state:int=0|1|2"},
    {"GET", u"api/application/v1/giftCard/memberCard", u"memberId:int page:int pageSize:int exchangeState:int=0|1"},
    {"GET", u"api/application/v1/memberCard/list", u"title:text? state:int memberId:int page:int pageSize:int"},
    {"GET", u"api/member/v1/operation/customerOperationDetail", u"memberId:int days:int=0 scene:int=0|1"},
    {"GET", u"api/member/v1/member/detail", u"id:int"},
    // The desk console: desks, their orders and operations, deposits, service fees.
    {"GET", u"api/store/v1/assistant/desk/desk-area", u""},
    {"GET", u"api/store/v1/assistant/desk/desk-list", u"areaId:int name:text? state:int"},
    {"GET", u"api/store/v1/assistant/desk/desk-order", u"deskId:int"},
    {"POST", u"api/store/v1/assistant/desk/order-open",
     u"deskId:int diningNum:int remark:text reserveDeskOrderId:int memberId:int", "unknown"},
    {"POST", u"api/store/v1/assistant/order/add-desk-order",
     u"cashierDiscountJoinGoods:[@CashierDiscountJoinGoods]? cashierDiscountJoinOrder:@CashierDiscountJoinOrder? "
     u"deskId:int orderGoodsRemark:[uuid:text remark:text]? remark:text "
     u"saleDouyinVerifySelectedCoupon:[@TiktokCoupon]? saleMeituanVerifySelectedCoupon:[@MeituanCoupon]? "
     u"cashierEquipmentId:text? goodsPrinter:[goodsId:int printerId:int]?", "record"},
    {"POST", u"api/store/v1/assistant/desk/order-discount-save",
     u"cashierDiscountJoinGoods:[@CashierDiscountJoinGoods]? cashierDiscountJoinOrder:@CashierDiscountJoinOrder? "
     u"deskId:int orderGoodsRemark:[uuid:text remark:text]? remark:text "
     u"saleDouyinVerifySelectedCoupon:[@TiktokCoupon]? saleMeituanVerifySelectedCoupon:[@MeituanCoupon]? "
     u"cashierEquipmentId:text? goodsPrinter:[goodsId:int printerId:int]?", "resend"},
    {"POST", u"api/store/v1/assistant/desk/desk-order-set-remark", u"deskId:int remark:text", "resend"},
    {"POST", u"api/store/v1/assistant/desk/edit-dining-num", u"deskId:int diningNum:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/desk-link-member", u"deskId:int memberId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-clear", u"deskId:int remark:text print:bool? refundType:int?", "unknown"},
    {"POST", u"api/store/v1/assistant/desk/order-transfer", u"deskOrderId:int deskId:int print:bool", "unknown"},
    {"POST", u"api/store/v1/assistant/desk/merge-desk", u"aimDeskId:int fromDeskId:int", "unknown"},
    {"POST", u"api/store/v1/assistant/desk/orderTransferOfFood", u"deskId:int deskOrderId:int dishId:int ids:list<int>", "unknown"},
    {"POST", u"api/store/v1/assistant/desk/refund-goods",
     u"id:int print:bool refundRemark:text refundTotal:int refundType:int=0|1 refundGoodsDiscount:bool? "
     u"refundGoodsDouyinCoupon:bool? refundGoodsMeituanCoupon:bool?", "unknown"},
    {"GET", u"api/store/v1/assistant/desk/getCallingGoods", u"deskOrderId:int"},
    {"POST", u"api/store/v1/assistant/desk/startCook", u"deskOrderId:int goods:[goodsId:int specId:int goodsMd5:text]", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-print",
     u"kitchenAllPrint:int kitchenPrint:int deskOrderId:int cashierEquipmentId:text", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-eat-in-customer-order-print",
     u"deskOrderId:int goodsOrderId:int cashierEquipmentId:text", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-pre-print", u"deskOrderId:int cashierEquipmentId:text", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-set-willCheckout", u"deskOrderId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-cancel-pay", u"deskOrderId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/orderPaying", u"deskId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-pay-fail", u"deskId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/order-revoke-order", u"deskOrderId:int", "unknown"},
    {"POST", u"api/store/v1/deposit/submit",
     u"cash:bool contact:text contactMobile:text customPayType:int? deskOrderId:int needPrint:bool price:num "
     u"remark:text sex:int=0|1", "id", u"api/store/v1/assistant/desk/desk-order"},
    {"POST", u"api/store/v1/deposit/pay", u"orderId:int payMethod:int=0|1 payType:int authCode:text?", "id"},
    {"GET", u"api/store/v1/deposit/pay/finish", u"orderId:int isQuery:bool?"},
    {"POST", u"api/store/v1/deposit/refund", u"orderId:int needPrint:int=0|1", "unknown"},
    {"GET", u"api/store/v1/assistant/desk/getSettings", u""},
    {"GET", u"api/store/v1/assistant/desk/getServiceFee", u"deskId:int? afterOrderId:int?"},
    {"GET", u"api/store/v1/assistant/desk/getTimerInfo", u"deskId:int? afterOrderId:int?"},
    {"POST", u"api/store/v1/assistant/desk/startTimer", u"deskId:int", "resend"},
    {"POST", u"api/store/v1/assistant/desk/modifyTimer", u"deskId:int time:text", "resend"},
    {"POST", u"api/store/v1/assistant/desk/saveServiceFee",
     u"deskId:int serviceType0:{join:bool} serviceType1:{join:bool} serviceType2:{join:bool} serviceType3:{join:bool} "
     u"serviceType4:{join:bool}", "resend"},
    // Printers: the store's printers, their routing, test prints and print tasks.
    {"GET", u"api/brand/v1/printer/store/brandPrinterList",
     u"deviceLocation:int equipmentNo:text? page:int pageSize:int storeId:int"},
    {"GET", u"api/brand/v1/printer/store/brandPrinterGet", u"id:int storeId:int"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterSave", u"data:@BrandPrinter", "record"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterDelete", u"id:int storeId:int", "resend"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterChangeStatus", u"id:int storeId:int status:int", "resend"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterNameChange", u"id:int storeId:int name:text", "resend"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterClear", u"id:int storeId:int", "resend"},
    {"GET", u"api/brand/v1/printer/store/brandPrinterGoodsGet", u"printerId:int storeId:int"},
    {"GET", u"api/brand/v1/printer/store/brandPrinterTaskList",
     u"page:int pageSize:int printerId:int printType:int status:int orderNo:text? equipmentNo:text"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterTaskReprint", u"taskIds:list<int>", "resend"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterTaskDelete", u"taskIds:list<int>", "resend"},
    {"POST", u"api/store/v1/store/local-printer-notify", u"taskId:int status:int remark:text?", "resend"},
    {"POST", u"api/brand/v1/printer/store/BrandPrinterLocalTest",
     u"equipmentNo:text ipAddress:text paperType:int storeId:int type:int deviceLocation:int", "resend"},
    {"POST", u"api/brand/v1/printer/store/brandPrinterGoodsSet",
     u"cashierEquipment:int cashierEquipmentIds:list<text> orderChannel:list<int> deskType:int? deskValue:list<int>? "
     u"areaCodeType:int? areaCodeData:list<int>? goodsCateIds:list<int> goodsIds:list<int> printerGoodsType:int "
     u"splitMethod:int packageSplitMethod:int printTextType:int printerId:int storeId:int", "resend"},
    // Orders: the lists, the detail, the operations and prints, delivery, pay-later collection.
    {"GET", u"api/order/v1/order/list",
     u"activityType:int? allBalanceRefund:int? balancePay:int? balanceRefund:int? cardId:int? "
     u"deliveryType:int? goodsName:text? id:text? institutionCode:int? memberId:int? memberKeyword:text? "
     u"memberMobile:text? no:text? noType:int? onlinePay:int? orderChannel:int? orderNoMobile:text? "
     u"orderKeyword:text? orderKeywordType:int? orderType:int? page:int pageSize:int areaCodeId:list<int>? "
     u"payType:int? receiveKeyword:text? refundState:int? abnormalType:int? state:int? storeBalanceId:int? "
     u"storeBalancePay:int? storeBalanceRefund:int? storeId:int? storeUid:int? takeType:int? time:text? "
     u"timeType:int? notCheckStoreId:bool? isShop:int? vazovevOrderApplyRefund:int? vazovevSource:int? "
     u"vazovevOutOrderId:text? vazovevEcoOrderId:text? isGoodsBooking:int? payAndNoClose:int?"},
    {"GET", u"api/application/v1/shop/orderList",
     u"activityType:int? allBalanceRefund:int? balancePay:int? balanceRefund:int? cardId:int? "
     u"deliveryType:int? goodsName:text? id:text? institutionCode:int? memberId:int? memberKeyword:text? "
     u"memberMobile:text? no:text? noType:int? onlinePay:int? orderChannel:int? orderNoMobile:text? "
     u"orderKeyword:text? orderKeywordType:int? orderType:int? page:int pageSize:int areaCodeId:list<int>? "
     u"payType:int? receiveKeyword:text? refundState:int? abnormalType:int? state:int? storeBalanceId:int? "
     u"storeBalancePay:int? storeBalanceRefund:int? storeId:int? storeUid:int? takeType:int? time:text? "
     u"timeType:int? notCheckStoreId:bool? isShop:int? vazovevOrderApplyRefund:int? vazovevSource:int? "
     u"vazovevOutOrderId:text? vazovevEcoOrderId:text? isGoodsBooking:int? payAndNoClose:int?"},
    {"GET", u"api/order/v1/order/detail", u"id:int notCheckStoreId:bool"},
    {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo", u"orderId:int", "read"},
    {"GET", u"api/brand/v1/printer/store/brandPrinterTimesLogList", u"orderId:int"},
    {"GET", u"api/order/v1/refund/get-can-refund", u"orderId:int"},
    {"GET", u"api/order/v1/order/send-info", u"id:int"},
    {"POST", u"api/order/v1/order/accept", u"id:int", "resend"},
    {"POST", u"api/order/v1/order/refusal", u"id:int", "resend"},
    {"POST", u"api/order/v1/order/finish-make", u"id:int", "resend"},
    {"POST", u"api/order/v1/order/cancel",
     u"id:int closeType:int=2|8 orderPrint:bool? authAccount:text? authPassword:text? refundType:int? isShop:int? "
     u"refundReason:text?", "resend"},
    {"POST", u"api/application/v1/shop/cancel",
     u"id:int closeType:int=2|8 orderPrint:bool? authAccount:text? authPassword:text? refundType:int? isShop:int=1 "
     u"refundReason:text?", "resend"},
    {"POST", u"api/order/v1/order/nullify", u"id:int", "resend"},
    {"POST", u"api/order/v1/order/finish", u"id:int isShop:int?", "resend"},
    {"POST", u"api/application/v1/shop/finish", u"id:int isShop:int=1", "resend"},
    {"POST", u"api/order/v1/order/send",
     u"id:int deliveryType:int sendOrderLogistic:text? sendOrderMode:int? rodazurededarDeliveryCode:list? "
     u"isDirectDelivery:int=0|1?", "resend"},
    {"POST", u"api/order/v1/order/express-send",
     u"expressData:[expressId:int? id:int logisticsNo:text needLogistics:int sendRemark:text]", "resend"},
    {"POST", u"api/order/v1/order/cancelDelivery", u"orderId:int", "resend"},
    {"POST", u"api/order/v1/order/finish-delivery", u"id:int", "resend"},
    {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder", u"orderId:int type:int=1|2", "resend"},
    {"POST", u"api/order/v1/order/orderPrint",
     u"id:int cashierEquipmentId:text isNew:int? shopOrderPrint:int=0|1? preOrderPrint:int=0|1? "
     u"prePrint:int=0|1? orderPrint:int=0|1? kitchenAllPrint:int=0|1? kitchenPrint:int=0|1? "
     u"labelPrint:int=0|1? weightLabelPrint:int=0|1? printType:int=0|1?", "resend"},
    {"POST", u"api/order/v1/order/orderAfterPayPrint",
     u"id:int cashierEquipmentId:text isNew:int? shopOrderPrint:int=0|1? preOrderPrint:int=0|1? "
     u"prePrint:int=0|1? orderPrint:int=0|1? kitchenAllPrint:int=0|1? kitchenPrint:int=0|1? "
     u"labelPrint:int=0|1? weightLabelPrint:int=0|1? printType:int=0|1? deskOrderId:int", "resend"},
    // The print dialog's choice in batch mode: its ticket switches, the orders, the terminal.
    {"POST", u"api/order/v1/order/batch-print",
     u"id:int=0 orderIds:list<int> cashierEquipmentId:text isNew:int? shopOrderPrint:int=0|1? preOrderPrint:int=0|1? "
     u"prePrint:int=0|1? orderPrint:int=0|1? kitchenAllPrint:int=0|1? kitchenPrint:int=0|1? labelPrint:int=0|1? "
     u"weightLabelPrint:int=0|1?", "resend"},
    {"POST", u"api/application/v1/payCode/payCodeOrderPrint", u"orderId:int", "resend"},
    {"GET", u"api/order/v1/order/remark", u"orderId:int"},
    {"POST", u"api/order/v1/order/submit-remark", u"orderId:int remark:text", "unknown"},
    {"POST", u"api/order/v1/order/update-address",
     u"address:text addressArea:int addressNumber:text mobile:text name:text orderId:int sex:int tag:int", "resend"},
    {"GET", u"api/common/v1/address/province", u""},
    {"GET", u"api/common/v1/address/city", u"code:int"},
    {"GET", u"api/common/v1/address/area", u"code:int"},
    {"POST", u"api/order/v1/order/updateGoodsBookingDate",
     u"goodsBookingDate:text goodsBookingTimeInterval:text orderId:int", "resend"},
    {"POST", u"api/order/v1/order/orderCalculationDeliveryFee", u"orderId:int dispatchMode:int", "read"},
    {"POST", u"api/order/v1/order/OrderCalculationRodazurededarDeliveryFee", u"orderId:int", "read"},
    {"GET", u"api/order/v1/order/delivery-detail", u"orderId:int"},
    {"GET", u"api/application/v1/araeSelfCode/areaSelfCodeList", u"page:int pageSize:int storeId:int name:text? status:int?"},
    {"GET", u"api/store/v1/assistant/order/after-pay-info", u"orderId:int"},
    {"POST", u"api/store/v1/assistant/order/after-pay-collect",
     u"orderId:int payData:[payType:int price:num giveChangePrice:num? iccardId:int? onAccountPersonId:int? "
     u"onAccountRemark:text?] printReceipt:bool", "resend"},
    {"POST", u"api/order/v1/refund/getFullRefundInfo", u"orderId:int", "read"},
    // Refunds: the refundable parts, the calculation, full and partial refunds, failed refunds.
    {"GET", u"api/order/v1/refund/detail-new", u"orderId:int"},
    {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutGetRefundData", u"orderId:int", "read"},
    // Sent by the goods refund page (the goods lines in refundData) and by the partial refund page (partRefundGoods).
    {"POST", u"api/order/v1/refund/calc-refund-data",
     u"orderId:int refundData:[orderGoodsId:int refundTotal:int weightValue:num]? refundType:int=1|2? refundReason:text "
     u"refundChannel:int=5? orderPrint:bool refundCashPrice:num? refundIccardPrice:num? refundOnAccountPrice:num? "
     u"refundReserveDeskDepositDeductPrice:num? refundCustomPrice:num? "
     u"refundCustomPayData:[customPayType:int refundCustomPayPrice:num]? refundDiyType:int? refundIccard:int? "
     u"authAccount:text? authPassword:text? isShop:int=0|1 partRefund:bool? partRefundGoods:[orderGoodsId:int]? "
     u"partRefundType:int=0|1?", "read"},
    {"POST", u"api/order/v1/refund/submit-refund-data",
     u"orderId:int refundData:[orderGoodsId:int refundTotal:int weightValue:num] refundType:int refundReason:text "
     u"refundChannel:int=5? orderPrint:bool refundCashPrice:num? refundIccardPrice:num? refundOnAccountPrice:num? "
     u"refundReserveDeskDepositDeductPrice:num? refundCustomPrice:num? "
     u"refundCustomPayData:[customPayType:int refundCustomPayPrice:num]? refundDiyType:int? refundIccard:int=0? "
     u"authAccount:text? authPassword:text? isShop:int=0|1", "unknown"},
    {"POST", u"api/application/v1/shop/submit-refund-data",
     u"orderId:int refundData:[orderGoodsId:int refundTotal:int weightValue:num] refundType:int refundReason:text "
     u"refundChannel:int=5? orderPrint:bool refundCashPrice:num? refundIccardPrice:num? refundOnAccountPrice:num? "
     u"refundReserveDeskDepositDeductPrice:num? refundCustomPrice:num? "
     u"refundCustomPayData:[customPayType:int refundCustomPayPrice:num]? refundDiyType:int? refundIccard:int=0? "
     u"authAccount:text? authPassword:text? isShop:int=1", "unknown"},
    {"POST", u"api/order/v1/refund/submit-part-refund-data",
     u"authAccount:text? authPassword:text? orderId:int partRefundType:int=0|1? refundAlipayPrice:num "
     u"refundBalancePrice:num refundCashPrice:num refundChannel:int=5 refundCustomPrice:num "
     u"refundCustomPayData:[customPayType:int payTypeText:text? payPrice:num? canRefundPrice:num? "
     u"refundCustomPayPrice:num] refundData:[orderGoodsId:int] "
     u"refundIccardPrice:num refundOnAccountPrice:num refundReason:text refundWechatPrice:num refundDouyinPrice:num "
     u"refundUnionPrice:num refundReserveDeskDepositDeductPrice:num", "unknown"},
    {"POST", u"api/order/v1/order/retryRefund", u"orderId:int logId:int", "resend"},
    {"POST", u"api/order/v1/order/refundComplete", u"orderId:int logId:int confirmed:bool=true", "resend"},
    // The goods library: goods, categories, specs, attributes, add-ons and their categories, product groups.
    {"GET", u"api/goods/v1/goods/get", u"id:int"},
    {"POST", u"api/goods/v1/goods/create",
     u"data:@Goods isSync:int=0|1 syncChannel:@GoodsSyncChannels isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/goods/update",
     u"data:@Goods isSync:int=0|1 syncChannel:@GoodsSyncChannels isStoreAddBrand:bool", "resend"},
    {"POST", u"api/goods/v1/store/goods/store-assistant-goods-sync",
     u"goodsId:int isRetainPrice:bool isRetainStock:bool storeId:int", "resend"},
    {"POST", u"api/goods/v1/store/goods/delete-private-goods", u"data:[goodsId:int storeId:int]", "resend"},
    {"GET", u"api/goods/v1/goods/unit-list", u""},
    {"GET", u"api/goods/v1/category/get", u"id:int"},
    {"POST", u"api/goods/v1/category/create", u"data:@GoodsCategory isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/category/update", u"data:@GoodsCategory isStoreAddBrand:bool", "resend"},
    {"POST", u"api/goods/v1/category/delete", u"id:int", "resend"},
    {"POST", u"api/goods/v1/category/batchSetDisplayOrder", u"ids:list<int>", "resend"},
    {"POST", u"api/goods/v1/category/updateGoodsIdsSort", u"id:int goodsIds:list<int>", "resend"},
    {"GET", u"api/goods/v1/spec/get-list", u"page:int=1 pageSize:int storeId:int isStoreAddBrand:bool showBrand:bool?"},
    {"POST", u"api/goods/v1/spec/create",
     u"data:{id:int? name:text parentId:int version:int? storeId:int} isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/spec/update", u"data:{id:int storeId:int name:text parentId:int}", "resend"},
    {"POST", u"api/goods/v1/spec/delete", u"id:int storeId:int", "resend"},
    {"POST", u"api/goods/v1/spec/set-stick", u"id:int", "resend"},
    {"GET", u"api/goods/v1/attribute/get-list", u"page:int=1 pageSize:int=9999 storeId:int isStoreAddBrand:bool"},
    {"POST", u"api/goods/v1/attribute/create",
     u"data:{id:int? name:text parentId:int version:int? storeId:int} isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/attribute/update", u"data:{id:int storeId:int name:text}", "resend"},
    {"POST", u"api/goods/v1/attribute/delete", u"id:int storeId:int", "resend"},
    {"POST", u"api/goods/v1/attribute/set-stick", u"id:int", "resend"},
    {"GET", u"api/goods/v1/ingredient/get", u"id:int"},
    {"POST", u"api/goods/v1/ingredient/create", u"data:@GoodsIngredient isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/ingredient/update", u"data:@GoodsIngredient", "resend"},
    {"POST", u"api/goods/v1/ingredient/delete", u"id:int", "resend"},
    {"POST", u"api/goods/v1/ingredient/set-display-order", u"data:[displayOrder:int id:int]", "resend"},
    {"POST", u"api/goods/v1/store/ingredient/store-assistant-ingredient-sync", u"id:int storeId:int isRetainStock:bool", "resend"},
    {"POST", u"api/goods/v1/ingredient-category/create", u"data:{name:text storeId:int} isStoreAddBrand:bool", "unknown"},
    {"POST", u"api/goods/v1/ingredient-category/update", u"data:{id:int version:int name:text}", "resend"},
    {"POST", u"api/goods/v1/ingredient-category/delete", u"id:int", "resend"},
    {"POST", u"api/goods/v1/ingredient-category/set-stick", u"id:int", "resend"},
    {"GET", u"api/goods/v1/combination/get", u"id:int"},
    {"POST", u"api/goods/v1/combination/create", u"data:@GoodsCombination", "unknown"},
    {"POST", u"api/goods/v1/combination/update", u"data:@GoodsCombination", "resend"},
    {"POST", u"api/goods/v1/combination/delete", u"id:int", "resend"},
    {"POST", u"api/goods/v1/combination/change-status", u"ids:list<int> status:int", "resend"},
    // The goods sale control: store goods, add-ons, specs and attributes per channel, stock, prices.
    {"GET", u"api/goods/v1/store/goods/get-category-list", u"channel:int storeId:int sortType:int=0"},
    {"POST", u"api/goods/v1/store/goods/set-status",
     u"channels:list<int> ids:list<int> status:int=0|1 storeId:int force:bool", "resend"},
    {"POST", u"api/goods/v1/store/goods/setSellOffNew",
     u"storeId:int batchGoodsIds:list<text> channels:list<int> sellOff:int=0|1|2", "resend"},
    {"GET", u"api/goods/v1/store/goods/get-stock", u"storeId:int goodsId:int channel:int"},
    {"POST", u"api/goods/v1/store/goods/set-stock",
     u"data:{storeId:int goodsId:int channel:int channels:list<int>? storeSpec:[defaultStock:num isFullOfNextDay:int "
     u"name:text sellOff:int specId:int stock:num stockType:int price:num? bookingDate:text]}", "resend"},
    {"GET", u"api/goods/v1/store/goods/get-price", u"storeId:int goodsId:int channel:int"},
    {"POST", u"api/goods/v1/store/goods/set-price",
     u"data:{channel:int goodsId:int openStorePrice:int storeId:int channels:list<int> storeSpec:[name:text "
     u"openStorePrice:int price:num priceGroup:num sellOff:int specId:int storePrice:num]}", "resend"},
    {"GET", u"api/application/v1/goodsBooking/getSetting", u""},
    {"GET", u"api/goods/v1/store/spec/get-list", u"page:int pageSize:int storeId:int channel:int"},
    {"POST", u"api/goods/v1/store/spec/set-status", u"storeId:int specId:int channels:list<int> status:int", "resend"},
    {"GET", u"api/goods/v1/store/attribute/get-list", u"page:int pageSize:int storeId:int channel:int"},
    {"POST", u"api/goods/v1/store/attribute/set-status", u"storeId:int attributeId:int channels:list<int> status:int", "resend"},
    {"GET", u"api/goods/v1/ingredient-category/get-list",
     u"getAll:int? hasIngredient:int=0|1? name:text? page:int pageSize:int storeId:int isStoreAddBrand:bool?"},
    {"POST", u"api/goods/v1/store/ingredient/set-status",
     u"channels:list<int> ingredientId:int status:int storeId:int", "resend"},
    {"POST", u"api/goods/v1/store/ingredient/setSellOffNew",
     u"storeId:int ingredientIds:list<int> channels:list<int> sellOff:int=0|1|2", "resend"},
    {"POST", u"api/goods/v1/store/ingredient/set-stock",
     u"storeId:int channels:list<int> ingredientId:int stockType:int stock:int defaultStock:int isFullOfNextDay:int", "resend"},
    {"POST", u"api/goods/v1/store/ingredient/set-price",
     u"storeId:int ingredientId:int channels:list<int> openStorePrice:int storePrice:num", "resend"},
    {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus", u"goodsId:list<int> ingredientId:list<int>", "resend"},
    // Saved liquor: deposits, take-outs with the SMS code, postponements, records and cabinets.
    {"POST", u"api/store/v1/assistant/saveLiquor/addOrder",
     u"cabinetId:int? cabinetNumberId:int? deskId:int? goodsData:[@SaveLiquorOrderGoods] memberId:int orderId:int? "
     u"remark:text?", "unknown"},
    {"POST", u"api/store/v1/assistant/saveLiquor/getLiquor",
     u"deskId:int? goodsData:[@SaveLiquorRecordGoods] orderId:int remark:text code:text?", "unknown"},
    {"POST", u"api/store/v1/assistant/saveLiquor/getLiquorCheck",
     u"deskId:int? goodsData:[@SaveLiquorRecordGoods] orderId:int remark:text code:text?", "read"},
    {"POST", u"api/store/v1/assistant/saveLiquor/getLiquorVerifyCode", u"memberId:int captchaId:text captchaCode:text",
     "resend"},
    {"GET", u"api/store/v1/assistant/saveLiquor/getSetting", u""},
    {"GET", u"api/store/v1/assistant/saveLiquor/orderDetail", u"id:int"},
    {"GET", u"api/store/v1/assistant/saveLiquor/orderList", u"memberInfo:text? orderNo:text? page:int pageSize:int"},
    {"GET", u"api/store/v1/assistant/saveLiquor/orderRecord", u"orderId:int recordType:int=1|2"},
    {"POST", u"api/store/v1/assistant/saveLiquor/postpone", u"goodsData:[@SaveLiquorRecordGoods] orderId:int", "resend"},
    {"GET", u"api/application/v1/saveLiquor/cabinetList", u"storeId:int isPop:int=1"},
    {"GET", u"api/application/v1/saveLiquor/cabinetNumberList", u"storeId:int cabinetId:int pageSize:int=9999 state:int=1"},
    // Order calling: the board, the status steps, calling again, finishing.
    {"GET", u"api/application/v1/mealScreen/orderList",
     u"endTime:text page:int? pageSize:int? startTime:text? status:int=-1|10|20|30|-2 orderType:int=-1|0|1|2|-2? "
     u"orderChannel:int? keywords:text?"},
    {"POST", u"api/application/v1/mealScreen/incrementOrderStatus", u"orderId:int", "unknown"},
    {"POST", u"api/application/v1/mealScreen/mealScreenCallAgain", u"orderId:int", "resend"},
    {"POST", u"api/application/v1/mealScreen/mealScreenOneClickFinish", u"orderId:list<int> call:bool", "resend"},
    // On-account holders: persons, their records, collected payments, repayments.
    {"GET", u"api/store/v1/onAccount/details",
     u"orderType:int? page:int pageSize:int personId:int time:text? timeSpan:list<text>?"},
    {"GET", u"api/store/v1/onAccount/order-detail", u"orderId:int"},
    {"GET", u"api/store/v1/onAccount/order-list",
     u"timeType:int=1|2 orderNo:text? time:text? timeSpan:list<text>? state:int=1|2|-1 page:int pageSize:int"},
    {"POST", u"api/store/v1/onAccount/person-create",
     u"amount:num id:int mobile:text name:text openPayPassword:int=0|1 payPassword:text confirmPassword:text remark:text",
     "record"},
    {"GET", u"api/store/v1/onAccount/person-detail", u"id:int"},
    {"POST", u"api/store/v1/onAccount/person-edit",
     u"amount:num id:int mobile:text name:text openPayPassword:int=0|1 payPassword:text confirmPassword:text remark:text",
     "resend"},
    {"GET", u"api/store/v1/onAccount/person-list", u"keywords:text? page:int pageSize:int"},
    {"GET", u"api/store/v1/onAccount/repayment-order-detail", u"orderId:int orderNo:text?"},
    {"POST", u"api/store/v1/onAccount/repayment-order-refund", u"orderId:int remark:text", "resend"},
    {"GET", u"api/store/v1/onAccount/repayment-preview",
     u"orderNo:text? personId:int repaymentType:int=1|2 time:text? timeSpan:list<text>?"},
    {"POST", u"api/store/v1/onAccount/repayment-submit",
     u"discountPrice:num orderIds:list<int> payType:int personId:int remark:text repaymentPrice:num repaymentType:int=1|2",
     "unknown"},
    // The stock management's daily close.
    {"POST", u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily", u"date:text", "resend"},
    {"GET", u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyGet", u"date:text"},
    {"GET", u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord",
     u"page:int pageSize:int=20 startTime:text? endTime:text?"},
    // Desk numbers: floors, areas, desks, batch adds, sorting, the areas' menus.
    {"GET", u"api/store/v1/desk/floor-list", u"storeId:int"},
    {"POST", u"api/store/v1/desk/floor-add", u"storeId:int name:int", "resend"},
    {"POST", u"api/store/v1/desk/floor-edit", u"storeId:int name:int id:int", "resend"},
    {"POST", u"api/store/v1/desk/floor-delete", u"storeId:int id:int", "resend"},
    {"GET", u"api/store/v1/desk/area-desk", u"storeId:int"},
    {"POST", u"api/store/v1/desk/area-add", u"floorId:int id:int name:text storeId:int top:bool?", "unknown"},
    {"POST", u"api/store/v1/desk/area-edit", u"floorId:int id:int name:text storeId:int top:bool?", "resend"},
    {"POST", u"api/store/v1/desk/area-top", u"storeId:int id:int", "resend"},
    {"POST", u"api/store/v1/desk/area-delete", u"storeId:int id:int", "resend"},
    {"GET", u"api/store/v1/desk/store-desk-list", u"areaId:int page:int pageSize:int storeId:int?"},
    {"POST", u"api/store/v1/desk/store-desk-save", u"areaId:int areaName:text? holdNum:int? id:int remark:text status:int storeId:int? title:text", "resend"},
    {"POST", u"api/store/v1/desk/store-desk-delete", u"id:int", "resend"},
    {"POST", u"api/store/v1/desk/store-Batch-Save", u"list:[areaId:int areaName:text? holdNum:int? id:int remark:text status:int storeId:int? title:text]", "resend"},
    {"POST", u"api/store/v1/desk/storeDeskBatchSort", u"deskId:list<int>", "resend"},
    {"GET", u"api/store/v1/desk/area-get-menu", u"areaId:int storeId:int"},
    {"POST", u"api/store/v1/desk/area-set-menu",
     u"areaId:int categoryId:list<int> goodsId:list<int> goodsType:int storeId:int?", "resend"},
    // Custom pay methods and barcode scales.
    {"GET", u"api/store/v1/assistant/payment/customPayment", u""},
    {"POST", u"api/store/v1/assistant/payment/customPaymentSave", u"id:int payType:int state:int=0|1", "resend"},
    {"GET", u"api/store/v1/assistant/payment/storeCustomPaymentAvailable", u""},
    {"GET", u"api/application/v1/barcodeScale/deviceList", u"storeId:int"},
    {"POST", u"api/application/v1/barcodeScale/addDevice", u"deviceType:text ipAddress:text name:text id:int?", "unknown"},
    {"POST", u"api/application/v1/barcodeScale/editDevice", u"deviceType:text ipAddress:text name:text id:int", "resend"},
    {"POST", u"api/application/v1/barcodeScale/deviceDelete", u"id:int", "resend"},
    {"GET", u"api/application/v1/barcodeScale/goodsList", u"id:int page:int pageSize:int"},
    {"POST", u"api/application/v1/barcodeScale/addGoods", u"id:int goodsIds:list<int>", "unknown"},
    {"POST", u"api/application/v1/barcodeScale/goodsDelete", u"id:int", "resend"},
    {"GET", u"api/application/v1/barcodeScale/hotkeysList", u"id:int"},
    {"POST", u"api/application/v1/barcodeScale/addHotkey", u"id:int hotKey:text goodsId:int", "resend"},
    {"POST", u"api/application/v1/barcodeScale/hotkeyDelete", u"id:int", "resend"},
    {"POST", u"api/application/v1/barcodeScale/uploadGoods", u"id:int", "resend"},
    {"POST", u"api/application/v1/barcodeScale/uploadHotkeys", u"id:int", "resend"},
    {"POST", u"api/application/v1/barcodeScale/uploadLabel", u"id:int", "resend"},
    // Finance: the daily close and its print, reconciliation settings, the customer display, permissions.
    {"POST", u"api/store/v1/assistant/data/dailySettlementDataSummary", u"date:text orderChannel:int", "read"},
    {"POST", u"api/store/v1/assistant/data/dailySettlementDataTurnover", u"date:text orderChannel:int", "read"},
    {"POST", u"api/store/v1/assistant/data/dailySettlementDataCollection", u"date:text orderChannel:int", "read"},
    {"POST", u"api/store/v1/assistant/data/dailySettlementDataGoods",
     u"date:text orderChannel:int goodsRankSortType:int=1|2 goodsOnlyRefundSortType:int=1|2 "
     u"goodsRefundReturnSortType:int=1|2", "read"},
    {"POST", u"api/store/v1/assistant/data/dailySettlementPrint",
     u"date:text orderChannel:int goodsRankSortType:int=1|2 goodsOnlyRefundSortType:int=1|2 "
     u"goodsRefundReturnSortType:int=1|2", "resend"},
    {"GET", u"api/brand/v1/finance/report-statistics-setting", u""},
    {"GET", u"api/brand/v1/setting/checkstandSecondScreenSettingGet", u"storeId:int"},
    {"GET", u"api/brand/v1/manage/managerPrem", u""},
    {"POST", u"api/brand/v1/finance/report-statistics-setting", u"includeConsumption:bool", "resend"},
    // Member sales: top-ups and member cards at the counter or paid online; the stored orders.
    {"POST", u"api/store/v1/assistant/member/assistantBalanceOrderPay",
     u"orderId:int payMethod:int=0|1 payType:int authCode:text?", "id"},
    {"GET", u"api/store/v1/assistant/member/assistantCheckBalanceOrder", u"memberId:int orderId:int isQuery:bool"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberBalance", u"memberId:int"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay", u"memberId:int orderId:int isQuery:bool"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberCardDetail", u"id:int memberId:int"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberCardList", u"memberId:int"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberCardOrderPay",
     u"orderId:int payMethod:int=0|1 payType:int authCode:text?", "id"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder",
     u"memberId:int memberCardId:int cash:bool isRenew:int=0|1 isPrint:int=0|1 customPayType:int?", "id"},
    {"GET", u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward", u"memberId:int customBalancePrice:num"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberSubmitBalance",
     u"memberId:int id:int cash:bool print:bool customPayType:int? customBalancePrice:num? customRewardMode:int? "
     u"customBalanceDiyReward:{balanceReward:{open:bool value:num}? couponReward:{open:bool value:[id:int total:int]}? "
     u"creditReward:{open:bool value:int}?}?", "id"},
    {"GET", u"api/member/v1/balance/order-detail", u"id:int"},
    {"GET", u"api/application/v1/memberCard/orderDetail", u"id:int"},
    {"GET", u"api/application/v1/giftCard/orderDetail", u"id:int"},
    {"GET", u"api/member/v1/coupon/list",
     u"couponType:int effective:int name:text? page:int pageSize:int sendType:int storeId:int"},
    // Table bookings and activity tickets.
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-cancel", u"orderId:int", "unknown"},
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-confirm", u"reserveTime:text?", "read"},
    {"GET", u"api/application/v1/reserveDesk/reserve-desk-order-detail", u"id:int"},
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-finish", u"orderId:int finishType:int", "resend"},
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-refund", u"orderId:int", "unknown"},
    {"GET", u"api/application/v1/reserveDesk/reserveDeskOrderListDate", u""},
    {"POST", u"api/application/v1/reserveDesk/reserveDeskStoreDeskList", u"deskId:list<int> reserveTime:text", "read"},
    {"POST", u"api/application/v1/reserveDesk/reserveDeskStoreDeskOrderGoodsGetNew", u"orderId:int", "read"},
    {"GET", u"api/application/v1/activityReservation/ticketVerifyDetail", u"ticketNumber:text"},
    {"POST", u"api/application/v1/activityReservation/ticketConfirmVerify", u"id:int varifyNum:int", "unknown"},
    {"GET", u"api/application/v1/activityReservation/ticketRecordList", u"page:int pageSize:int=20"},
    {"GET", u"api/application/v1/activityReservation/ticketRecordDetail", u"id:int"},
    {"POST", u"api/application/v1/activityReservation/ticketCancelVerify", u"id:int", "resend"},
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-list",
     u"endTime:text page:int pageSize:int startTime:text status:int storeId:int mobile:text timeText:text? week:text?", "read"},
    // Expiry labels and the checkout's exchange goods.
    {"POST", u"api/goods/v1/goods/expiry-label-print",
     u"ids:list<int> printerId:int paperType:int number:int isTest:bool", "resend"},
    {"POST", u"api/goods/v1/ingredient/expiry-label-print",
     u"ids:list<int> printerId:int paperType:int number:int isTest:bool", "resend"},
    {"GET", u"api/brand/v1/printer/template/brandPrinterLabelTemplateGet", u"type:int=31 paperType:int"},
    {"GET", u"api/store/v1/assistant/exchangeGoods/list", u"cartType:int? deskId:int scene:int=0|2 memberId:int"},
    // Deposit bills: the summary and the bills.
    {"GET", u"api/brand/v1/finance/deposit-bill-summary",
     u"time:list<text> timeSpan:list<text> depositType:int=0|1? dimension:int=1 institutionId:any? page:int "
     u"pageSize:int=20 storeId:any?"},
    {"GET", u"api/brand/v1/finance/deposit-bill-list",
     u"time:list<text> timeSpan:list<text> timeType:int=1|2|3|4 depositType:int=-1|0|1? state:int=-1|1|2|3? "
     u"orderNo:text? linkOrderNo:text? payType:int institutionId:any? page:int pageSize:int storeId:int? "
     u"contactMobile:text?"},
    // Finance reports: the goods sales reports.
    // Each report's request writes every key of its record; those no screen sets go as null.
    {"POST", u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate",
     u"attributeId:any? categoryId:any? endTime:text requestExport:any? goodsId:list<int> ingredientId:any? isBrand:int "
     u"optionId:any? optionMarge:int orderChannel:list<int> orderRefundType:any? orderType:list<int> organization:any? "
     u"page:int pageSize:int saleType:int sort:text sortType:int startTime:text storeId:list<int> subGoodsOption:any? "
     u"tagId:any? date:any?", "read"},
    {"POST", u"api/brand/v1/report/report-goods-sale-data-goods-option-aggregate",
     u"attributeId:any? categoryId:any? endTime:text requestExport:any? goodsId:any? ingredientId:any? isBrand:any? "
     u"optionId:list<int>? orderChannel:list<int> orderType:list<int> organization:any? page:int pageSize:int "
     u"saleType:int sort:text sortType:int startTime:text statisticalMethod:int storeId:list<int>? "
     u"subGoodsOption:any? tagId:any?", "read"},
    {"POST", u"api/brand/v1/report/report-goods-sale-data-goods-ingredient",
     u"attributeId:any? categoryId:any? endTime:text requestExport:any? goodsId:any? ingredientId:list<int>? "
     u"isBrand:any? optionId:any? orderChannel:list<int> orderType:list<int> organization:any? page:int pageSize:int "
     u"saleType:int sort:text sortType:int startTime:text statisticalMethod:int storeId:list<int>? tagId:any?", "read"},
    {"POST", u"api/brand/v1/report/report-goods-sale-data-category-aggregate",
     u"by:int categoryId:list<int>? categoryType:int export:any? isBrand:any? orderChannel:list<int> orderType:list<int> "
     u"organization:any? page:int pageSize:int sortField:int storeId:list<int>? time:list<text>", "read"},
    {"POST", u"api/brand/v1/report/report-goods-sale-data-goods-refund",
     u"categoryId:any? endTime:text export:any? goodsId:any? isBrand:any? orderChannel:list<int> orderType:list<int> "
     u"organization:any? page:int pageSize:int refundGoodsType:any? refundType:any? saleType:int sort:text sortType:int "
     u"startTime:text statisticalMethod:int statisticalPeriod:int storeId:list<int>? subGoodsOption:int", "read"},
    // Coupons by id, on-account repayment payments.
    {"GET", u"api/member/v1/coupon/list-by-id", u"ids[]:int?"},
    {"POST", u"api/store/v1/assistant/onAccount/order-pay", u"orderId:int payMethod:int=0|1 payType:int authCode:text?",
     "id"},
    // The update check, the top-up's pay methods, the member order lists.
    {"GET", u"api/win-update-json", u"brandId:int currentVersion:text flavor:text=kelo"},
    {"GET", u"api/store/v1/assistant/member/assistantPayBalancePayment", u"from:int"},
    {"GET", u"api/member/v1/balance/order",
     u"time:text? channel:int? endTime:text? requestExport:int? memberKeyword:text? orderNo:text? page:int pageSize:int "
     u"payType:int? rechargeType:int? refundUserId:int? ruleId:int? startTime:text? state:int? storeBalanceId:int? "
     u"storeId:int? storeCashierChannel:int? storeInfo:text? timeType:int? userId:int? notCheckStoreId:bool?"},
    {"GET", u"api/application/v1/memberCard/orderList",
     u"by:text? cardNo:text? getType:int? keywords:text? memberInfo:text? onlinePay:int orderChannel:int? orderNo:text? "
     u"page:int pageSize:int payType:int? sort:text? state:int? timeType:int? time:text? title:text? userId:int?"},
    {"GET", u"api/application/v1/giftCard/orderList",
     u"cardNo:text? giftCardId:int? giftCardName:text? giftType:int? keywords:text? memberInfo:text? onlinePay:int? "
     u"orderChannel:int? orderNo:text? page:int pageSize:int payType:int? state:int? storeId:int? timeType:int? "
     u"time:text? uid:int?"},
    {"GET", u"api/store/v1/assistant/order/check-order-pay", u"memberId:int orderId:int isQuery:bool"},
    {"POST", u"api/store/v1/assistant/order/orderPay", u"orderId:int payMethod:int=0|1 payType:int authCode:text?", "id"},
    {"GET", u"api/store/v1/assistant/reserveDesk/check-order-pay", u"memberId:int orderId:int isQuery:bool"},
    {"POST", u"api/store/v1/assistant/reserveDesk/order-pay",
     u"orderId:int payMethod:int=0|1 payType:int authCode:text? memberId:int?", "unknown"},
    {"POST", u"api/store/v1/assistant/reserveDesk/order-Payment", u"", "read"},
    {"POST", u"api/store/v1/assistant/member/assistantMemberVerifyPayPassword", u"memberId:int payPassword:text", "read"},
    {"POST", u"api/application/v1/icCard/card/get", u"cardNo:text price:num", "read"},
    {"POST", u"api/store/v1/assistant/onAccount/person-verify-password", u"personId:int payPassword:text", "read"},
    {"GET", u"api/store/v1/assistant/onAccount/person-list", u"keywords:text?"},
    // Finance reports: overall business, business data, goods sales overview, group-buy and payment
    // reconciliation, the table summary and the hourly sales.
    {"POST", u"api/brand/v1/finance/business-turnover-list",
     u"discountType:int? expendType:int? requestExport:int? incomeType:int? isBrand:bool isMonth:bool orderChannel:int "
     u"orderType:int organizationIds:list<int>? page:int pageSize:int storeIds:list<int>? time:list<text>", "read"},
    {"POST", u"api/store/v1/assistant/data/assistantBusinessData", u"date:list<text> orderChannel:int orderType:int",
     "read"},
    {"POST", u"api/store/v1/assistant/data/goodsTurnoverData", u"date:list<text> orderChannel:int orderType:int", "read"},
    {"POST", u"api/store/v1/assistant/data/assistantVerifyCouponBill",
     u"startTime:text endTime:text orderChannel:int orderType:int thirdparty:int storeId:list<int>", "read"},
    {"POST", u"api/brand/v1/finance/area-desk-turnover-list",
     u"storeId:int time:list<text> deskIds:list<int> page:int pageSize:int dimension:int=1|2|3 timeType:int", "read"},
    {"POST", u"api/store/v1/assistant/data/goodsTimeTurnover", u"date:list<text> orderChannel:int orderType:int", "read"},
    {"POST", u"api/brand/v1/finance/business-overview-pay-bill",
     u"balanceAndIccard:bool date:list<text> isBrand:bool organizationIds:list<int> storeIds:list<int> "
     u"transactionType:int", "read"},
    // The goods catalogue's lists (each caller sends its own keys: those named are checked when sent).
    {"GET", u"api/goods/v1/goods/get-list",
     u"page:int? pageSize:int storeId:int? categoryId:int? type:int? type[]:int? status:int? name:text? "
     u"isStoreAddBrand:bool? sortType:int? specId:int? attributeId:int? ingredientId:int? otherStoreIds[]:int? "
     u"showBrand:bool? ids:text? allGoods:bool? showDel:bool? showStore:bool?"},
    {"GET", u"api/goods/v1/store/goods/get-store-private-goods-list",
     u"page:int pageSize:int storeId:int? categoryId:int? type:int? disabled:int=-1|0|1? name:text? "
     u"isStoreAddBrand:bool? sortType:int? specId:int? attributeId:int? ingredientId:int?"},
    {"GET", u"api/goods/v1/category/get-list",
     u"page:int? pageSize:int storeId:int? sortType:int? isStoreAddBrand:bool? name:text? status:int? showBrand:bool? "
     u"ids:text? otherStoreIds:list<int>?"},
    {"GET", u"api/goods/v1/category/selector-list",
     u"page:int? pageSize:int storeId:int? sortType:int? isStoreAddBrand:bool? name:text? status:int? showBrand:bool? "
     u"ids:text?"},
    {"GET", u"api/goods/v1/goods/getSpecList",
     u"categoryId:int? categoryIds:any? containStoreGoods:int goodsIds:any? goodsOptionIds:any? "
     u"goodsOptionIdsString:text? name:text? notIsTimePriceGoods:any? page:int pageSize:int productSn:any? "
     u"shopSell:any? specIds:any? status:int storeId:int? type:int? isSaveLiquor:int=0|1"},
    {"GET", u"api/goods/v1/ingredient/get-list",
     u"isStoreAddBrand:bool? categoryId:int ids:any? name:text? page:int pageSize:int storeId:int channel:int=0"},
    {"GET", u"api/goods/v1/combination/get-list", u"createTime:any? name:text? page:int pageSize:int status:int=0|1?"},
    // The goods sale control's lists, stock and booking stock; the store goods permissions.
    {"GET", u"api/goods/v1/store/goods/get-list",
     u"page:int pageSize:int storeId:int channel:int categoryId:int status:int sellOff:int sellOut:int name:text? "
     u"type:int showAllSpec:int=1 specId:int? attributeId:int? ingredientId:int?"},
    {"GET", u"api/goods/v1/store/ingredient/get-list",
     u"page:int pageSize:int storeId:int channel:int categoryId:int status:int name:text? sellOff:int"},
    {"POST", u"api/goods/v1/store/goods/batch-set-stock",
     u"channel:int goodsIds:list<int> storeId:int unlimitedStockState:int=0|1 updateNum:int updateType:int=0|1|2", "unknown"},
    {"GET", u"api/goods/v1/store/goods/get-booking-initial-stock", u"goodsId:int storeId:int"},
    {"POST", u"api/goods/v1/store/goods/set-booking-initial-stock",
     u"bookingInitialStock:int? bookingIsFullOfNextDay:int bookingStockType:int=0|1 goodsIds:list<int> remark:text? "
     u"storeId:int", "resend"},
    {"POST", u"api/store/v1/store/setPerm",
     u"channelGoodsData:list<int> systemChannelGoodsData:list<int> channelGoodsDataType:int? manageBrandGoods:bool? "
     u"modifyStoreGoods:bool", "resend"},
    // Expiry labels: the store's goods, add-ons and categories at once.
    {"GET", u"api/goods/v1/store/goods/get-list-all", u"page:int pageSize:int storeId:int keyword:text? categoryId:int?"},
    {"GET", u"api/goods/v1/store/ingredient/get-list-all",
     u"page:int pageSize:int storeId:int keyword:text? categoryId:int?"},
    {"GET", u"api/goods/v1/store/goods/get-category-list-all", u"storeId:int"},
    // The print-log upload, coupon sending, on-account pay status, booking create and edit.
    {"POST", u"api/common/v1/log/logPrinterCollect", u"logs:list<any>", "resend"},
    {"POST", u"api/member/v1/member/coupon-send", u"memberId:int coupons:[couponId:int total:int]", "unknown"},
    {"GET", u"api/store/v1/assistant/onAccount/check-order-pay", u"orderId:int isQuery:bool"},
    {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-create",
     u"areaId:int areaName:text? contact:text defaultRemark:list<text>? id:int orderId:int mobile:text remark:text "
     u"reserveTime:text seats:int sex:int deskId:int deskName:text? deposit:num", "unknown"},
    };
    return table;
}

const std::vector<ContractModel>& contractModels() {
    static const std::vector<ContractModel> models{
    // The cart: an attribute value or add-on of a line; a set meal's part; a line's add request as the
    // add built it or as it was rebuilt from a line the server cart gave.
    {u"GoodsCartExtra", u"id:int parentId:int? name:text num:int price:num?"},
    {u"SetMealPart",
     u"attrStruct:[@GoodsCartExtra] channel:int fixedGoodsCart:list? goodsId:int ingredientStruct:[@GoodsCartExtra] "
     u"num:int optionalGoodsCart:list? optionalId:int? price:num specId:int type:int? uuid:text goodsKey:text "
     u"name:text originPrice:num goodsName:text? setmealName:text? isSoldOut:bool? priceMarkup:num? combineId:int? "
     u"customed:bool? additionalPackingCharges:bool? cartType:int=4?"},
    {u"CartLineRequest",
     u"channel:int goodsId:int num:int weightValue:num weightUnit:int? price:num specId:int uuid:text "
     u"attrStruct:[@GoodsCartExtra] ingredientStruct:[@GoodsCartExtra] type:int specName:text? md5:text "
     u"uuidStrForMd5:text randomSalt:text number:int printerId:int? isTempGoods:bool? notJoinDiscountPrice:num? "
     u"deskId:int? cartType:int=2|4? waitCall:int? preOrderCartId:text? optionalGoodsCart:[@SetMealPart]? "
     u"fixedGoodsCart:[@SetMealPart]?"},
    // Store (cashier) discounts: a configured discount, and the ones applied to the order and to lines.
    {u"CashierDiscountItem",
     u"color:text discountRange:int discountType:int discountValue:num goodsIds:list<int>? goodsType:int? id:int "
     u"name:text reason:list<text>? reasonOpen:int saleTime:int saleTimeArr:list<text>? "
     u"saleTimeDetail:[timeSlot:list weeks:list<int>] writeReason:text?"},
    {u"CashierDiscountJoinOrder",
     u"name:text? color:text? cashierDiscountId:int discountType:int discountValue:num reason:text goodsType:int? "
     u"goodsIds:list<int>?"},
    {u"CashierDiscountJoinGoods",
     u"name:text? color:text? cashierDiscountId:int discountType:int discountValue:num reason:text goodsType:int? "
     u"goodsIds:list<int>? md5:text goodsNum:int selectedDiscount:@CashierDiscountItem?"},
    // Group-buy coupons on goods lines and vouchers on the order, Douyin's and Meituan's.
    {u"TiktokCoupon",
     u"md5:text skuId:text title:text verifyToken:text encryptedCode:text couponNo:text? certificateId:int? "
     u"tempCertificateId:int? discountPrice:num? isOld:int? numForCheckout:int? certificateIdList:list<int>? "
     u"encryptedCodeList:list<text>?"},
    {u"MeituanCoupon",
     u"code:text md5:text meituanCouponId:int title:text goodsNum:int? discountPrice:num? isOld:int? "
     u"numForCheckout:int?"},
    {u"DouyinVoucher",
     u"couponId:int? encryptedCode:text md5:text skuId:text title:text verifyToken:text orderId:text? couponNo:text? "
     u"certificateId:int? discountPrice:num? number:int? goodsIds:list<int>? originalAmount:num? productId:text? "
     u"isOld:int?"},
    {u"MeituanVoucher", u"code:text meituanCouponId:int num:int isOld:int? title:text"},
    // The checkout: member rights, custom pay amounts, exchange goods, a reverse checkout's goods lines and
    // the service fees it carries on.
    {u"OrderEquity",
     u"card:{cardId:int discount:bool freight:bool} level:{discount:bool freight:bool} selectType:int"},
    {u"CustomPayItem", u"customPayType:int? customPayPrice:num? customPayName:text?"},
    {u"ExchangeGoods",
     u"attrStruct:[id:int name:text num:int]? ingredientStruct:[id:int name:text num:int]? goodsId:int num:int "
     u"price:num specId:int type:int? unitPrice:num"},
    {u"ConfirmOrderGoods",
     u"attrStruct:[id:int name:text num:int]? collocationType:int? goodsId:int goodsMd5:text goodsType:int? "
     u"ingredientStruct:[id:int name:text num:int]? memberId:int? num:int optionalId:int? parentId:int? remark:text? "
     u"specId:int? storeId:int uuid:text weightUnit:int? weightValue:num? cartId:int? addCartPrice:num? "
     u"notJoinDiscountPrice:num?"},
    {u"ServiceFeeNew",
     u"serviceType0:{autoAddOrder:int basePrice:num cashierDiscount:int creditDiscount:int id:int join:bool name:text "
     u"serviceDiscount:int}? "
     u"serviceType1:{autoAddOrder:int basePrice:num cashierDiscount:int creditDiscount:int id:int join:bool name:text "
     u"serviceDiscount:int}? "
     u"serviceType2:{autoAddOrder:int baseRate:int cashierDiscount:int creditDiscount:int goodsIds:list<int> "
     u"goodsType:int id:int join:bool name:text serviceDiscount:int serviceLimit:num serviceLimitHas:int}? "
     u"serviceType3:{autoAddOrder:int basePrice:num cashierDiscount:int creditDiscount:int goodsIds:list<int> "
     u"goodsType:int id:int join:bool name:text serviceDiscount:int}? "
     u"serviceType4:{autoAddOrder:int cashierDiscount:int chargingRule:[@ServiceChargingRule] creditDiscount:int "
     u"id:int join:bool name:text serviceDiscount:int serviceLimit:num serviceLimitHas:int timeEndCharging:int "
     u"timeRule:int timeRuleOpenAfter:int timeStartCharging:int}?"},
    // The goods library's records as the editors save them.
    {u"GoodsCategory",
     u"describe:text? id:int? isMustSelect:int=0|1? name:text status:int=0|1 storeId:int? thumb:text? putOnType:int? "
     u"banner:list<text>? putOnDiyTime:list? version:int? parentId:int? level:int?"},
    {u"Goods",
     u"assistantFieldStruct:{attribute:bool? desc:bool? ingredient:bool? tab:bool?}? "
     u"attributeList:[@GoodsExtraList]? categoryList:list<int> categoryId:int? categoryName:text? describe:text? "
     u"detail:text? everybodyQuantity:int? fixedGoods:list? forbidPlaceOrderSelf:int? "
     u"forbidPlaceOrderSelfSelffetch:int? forbidPlaceOrderSelfTakeout:int? forbidPlaceOrderSelfEatIn:int? "
     u"hasSpec:int=0|1 id:int? storeId:int? ingredientList:[@GoodsExtraList]? ingredientMax:int? limitBuy:int? "
     u"startQuantityLimit:int? orderQuantityLimit:int? markExpiryDateType:int markId:int? markTime:list? name:text "
     u"openDetail:int? optionalGoods:list? orderQuantity:int? saleTime:int? saleTimeDetail:list? "
     u"saleTimeShowType:int? underlinedPrice:num? spec:[@GoodsSpecData]? specStruct:[@GoodsExtraList] "
     u"startQuantity:int? status:int=0|1 tagList:list? thumb:text thumbDetailShow:int? thumbs:list? type:int=0|1|2? "
     u"version:int? saleMethod:int? saleChannel:list<int> isTempGoods:bool unit:text? freightTemplateId:int? "
     u"bookingRuleId:int? bookingInitialStock:int? bookingStockType:int=0|1? bookingIsFullOfNextDay:int=0|1? "
     u"depositExpireDay:int? shelfLifeValue:int? shelfLifeUnit:int? expiryReminderValue:int? expiryReminderUnit:int? "
     u"saveType:text? isTimePriceGoods:int=0|1"},
    {u"GoodsExtraList",
     u"defaultId:int? id:int ingredientMax:int? ingredientMin:int? ingredientLimit:bool? everyIngredientMax:int? "
     u"everyIngredientLimit:bool? name:text noShowPrice:bool? required:int? "
     u"values:[id:int parentId:int? name:text price:num? recommend:int?]"},
    // A spec's price is a number from the back-end and a text while the editor edits it.
    {u"GoodsSpecData",
     u"costPrice:num? goodsCode:text? isFullOfNextDay:int=0|1? name:text? optionId:int packingFee:num? price:any? "
     u"productSn:text? stock:num? stockType:int=0|1? weight:int? weightUnit:int recommend:int=0|1? pluCode:text? "
     u"thumb:text?"},
    {u"GoodsSyncChannels", u"selffetch:int=0|1 takeout:int=0|1 eatIn:int=0|1 booking:int=0|1"},
    {u"GoodsCombination",
     u"goodsInfo:[additionalPackingCharges:bool? goodsId:int goodsName:text? num:int optionId:int optionName:text? "
     u"priceMarkup:num? thumb:text?] id:int? name:text remark:text? rule:int rule0Num:int? rule1MaxNum:int? "
     u"rule1MinNum:int? status:int=0|1? version:int?"},
    {u"GoodsIngredient",
     u"categoryId:int code:text? productSn:text? costPrice:num? id:int? isFullOfNextDay:int=0|1 name:text price:num "
     u"stock:int? stockType:int=0|1 thumb:text? version:int? storeId:int? shelfLifeValue:int? shelfLifeUnit:int? "
     u"expiryReminderValue:int? expiryReminderUnit:int? saveType:text?"},
    // A printer's whole configuration.
    {u"BrandPrinter",
     u"addOrderGoodsAllNum:int? addOrderGoodsAllPrint:int? addOrderGoodsNum:int? addOrderGoodsPrint:int? "
     u"dailyNum:int? dailyPrint:int? writeOffCouponPrintNum:int? writeOffCouponPrint:int? queuePrintNum:int? "
     u"queuePrint:int? saveLiquorOrderPrintNum:int? saveLiquorOrderPrint:int? reservePrePrint:int? "
     u"reservePrePrintNum:int? deviceLocation:int? eatInNum:int? eatInPreOrderNum:int? eatInPreOrderPrint:int? "
     u"eatInCustomerOrderPrintNum:int? eatInCustomerOrderPrint:int? eatInPrint:int? eatInPrintScene:int? "
     u"equipmentNo:text? handoverNum:int? handoverPrint:int? id:int? ipAddress:text? kitchenAllNum:int? "
     u"kitchenAllPrint:int? kitchenNum:int? kitchenPrint:int? kitchenRefundNum:int? kitchenRefundPrint:int? "
     u"startCookPrintNum:int? startCookPrint:int? name:text paperType:int? feedLine:int? printerBrand:int "
     u"printerData:{key:text sn:text} rechargeSuccessNum:int? rechargeSuccessPrint:int? memberCardCreateNum:int? "
     u"memberCardCreatePrint:int? payCodeNum:int? payCodePrint:int? shopOrderPrintNum:int? shopOrderPrint:int? "
     u"thirdTakeoutPrintNum:int? thirdTakeoutPrint:int? thirdSelffetchPrintNum:int? thirdSelffetchPrint:int? "
     u"preOrderPrintNum:int? preOrderPrint:int? preOrderPickUpPrintNum:int? preOrderPickUpPrint:int? "
     u"depositPrintNum:int? depositPrint:int? depositRefundPrintNum:int? depositRefundPrint:int? selffetchNum:int? "
     u"selffetchPrint:int? selffetchPrintScene:int? status:int storeId:int tagNum:int? tagPrint:int? "
     u"tagPrintScene:int? takeoutNum:int? weightTagPrint:int? weightTagPrintNum:int? saveLiquorOrderTagPrint:int? "
     u"saveLiquorOrderTagPrintNum:int? takeoutPrint:int? takeoutPrintScene:int? deskTransferNum:int? "
     u"deskTransferPrint:int? type:int?"},
    // Saved liquor: a stored goods line of a deposit; a line of a take-out or postponement.
    {u"SaveLiquorOrderGoods",
     u"canSell:int=0|1 expireDate:text goodsId:int goodsImage:text goodsName:text num:int optionId:int optionName:text "
     u"surplusNum:int isExpired:bool"},
    {u"SaveLiquorRecordGoods",
     u"expireDate:text goodsId:int goodsName:text num:int optionId:int optionName:text postponeDate:text "
     u"surplusNum:int? goodsImage:text?"},
    {u"ServiceChargingRule",
     u"chargingRule:int endTime:text exceedPrice:num exceedRule:int exceedTime:int fixedPrice:num "
     u"ladderRule:[unitPrice:num unitTime:int] startTime:text unitPrice:num unitTime:int"},
    };
    return models;
}

}  // namespace kelo::demo
