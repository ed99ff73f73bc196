/*
 * Turns the fixture back-end into a stateful demo shop: it loads seed rules and a saved state,
 * puts a check in front of the requests, and has the installers register their handlers. A request
 * passes the sign-in and contract checks first, then runs its handler while it sits on a stack of
 * requests being answered, and the reply is worded last. That last step swaps known Chinese words
 * and refusal messages for English when the caller's X-Lang header asks for it. Handlers keep
 * their data in named JSON areas, which live in memory and reach the state file when changed() is
 * called. install() has to succeed before the store answers as described, and its steps depend on
 * their order.
 */
#include "demo_store.h"

#include "demo_contract.h"

#include "utils/atomic_file.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QFile>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// What the back-end words itself, as it answers a terminal that asks in
// English: its refusals' messages, and the words of the kinds, channels and
// methods it names (coupon kinds and sources, the refund reason's hint, an
// order's channel and pay method, the reports' kinds). Names the store's
// staff wrote (goods, their own methods) stay as written.
const QHash<QString, QString>& demoEnglishWords() {
    // Built on the first call and shared from then on. Lookups are by the whole string, character
    // for character, so a message worded slightly differently in a rule finds nothing here and
    // stays Chinese. Single words and full messages share the one table, which lets englishOf()
    // use it both for a complete message and for the part filled into a template.
    static const QHash<QString, QString> words{
        {u"代金券"_s, u"Voucher"_s},          {u"折扣券"_s, u"Discount"_s},
        {u"满减券"_s, u"Spend & Save"_s},     {u"兑换券"_s, u"Exchange"_s},
        {u"商品券"_s, u"Item Coupon"_s},      {u"运费券"_s, u"Shipping"_s},
        {u"换购券"_s, u"Add-on Deal"_s},      {u"核销券"_s, u"Redeemable"_s},
        {u"买A赠B券"_s, u"Buy A Get B"_s},    {u"商家发放"_s, u"By Store"_s},
        {u"注册赠送"_s, u"Sign-up Gift"_s},   {u"活动领取"_s, u"Campaign"_s},
        {u"请选择或填写退款原因"_s, u"Choose or enter a refund reason"_s},
        // The kinds the reports name (tenders, discounts) and the refund reasons.
        {u"在线支付"_s, u"Online Pay"_s}, {u"微信"_s, u"WeChat"_s}, {u"支付宝"_s, u"Alipay"_s},
        {u"云闪付"_s, u"UnionPay"_s}, {u"现金"_s, u"Cash"_s}, {u"余额"_s, u"Balance"_s},
        {u"余额本金"_s, u"Balance Principal"_s}, {u"预付卡"_s, u"Prepaid Card"_s}, {u"挂账"_s, u"On Account"_s},
        {u"抖音团购"_s, u"Douyin Group Buy"_s}, {u"美团团购"_s, u"Meituan Group Buy"_s}, {u"订金"_s, u"Deposit"_s},
        {u"自定义支付"_s, u"Custom Payment"_s}, {u"其他"_s, u"Other"_s}, {u"合计"_s, u"Total"_s},
        {u"订单优惠"_s, u"Order Discounts"_s}, {u"支付优惠"_s, u"Payment Discounts"_s},
        {u"订单支出"_s, u"Order Expenses"_s}, {u"优惠券"_s, u"Coupon"_s}, {u"会员价"_s, u"Member Price"_s},
        {u"收银优惠"_s, u"Cashier Discounts"_s}, {u"抹零"_s, u"Cents Off"_s}, {u"改价"_s, u"Override"_s},
        {u"整单折扣"_s, u"Order Discount"_s}, {u"微信支付"_s, u"WeChat Pay"_s}, {u"银联"_s, u"UnionPay Card"_s},
        {u"小程序"_s, u"Mini Program"_s}, {u"收银台扫码"_s, u"Checkstand Scan"_s}, {u"菜品质量问题"_s, u"Food quality"_s},
        {u"顾客不想要了"_s, u"Changed mind"_s}, {u"上错菜"_s, u"Wrong dish"_s}, {u"出餐太慢"_s, u"Too slow"_s},
        // An order's channel and pay method, a delivery's kind.
        {u"收银台"_s, u"Cashier"_s}, {u"积分商城"_s, u"Points Mall"_s}, {u"微信小程序"_s, u"WeChat Mini Program"_s},
        {u"美团外卖"_s, u"Meituan Delivery"_s}, {u"现金支付"_s, u"Cash"_s}, {u"支付宝支付"_s, u"Alipay"_s},
        {u"美团券"_s, u"Meituan Coupon"_s}, {u"快递"_s, u"Express"_s}, {u"快递配送"_s, u"Express Delivery"_s},
        {u"商家配送"_s, u"Store Delivery"_s},
        // An order's state that keeps it from an operation.
        {u"订单当前状态不能作废，请刷新后重试"_s, u"The order cannot be voided now, refresh and try again"_s},
        {u"订单当前状态不能修改地址，请刷新后重试"_s, u"The order cannot be re-addressed now, refresh and try again"_s},
        {u"订单当前状态不能修改预订日期，请刷新后重试"_s, u"The order cannot be re-dated now, refresh and try again"_s},
        {u"订单当前状态不能再次通知，请刷新后重试"_s, u"The order cannot be notified again now, refresh and try again"_s},
        {u"订单当前状态不能发货，请刷新后重试"_s, u"The order cannot be shipped now, refresh and try again"_s},
        {u"订单当前状态不能取消，请刷新后重试"_s, u"The order cannot be cancelled now, refresh and try again"_s},
        {u"订单当前状态不能变更，请刷新后重试"_s, u"The order cannot be changed now, refresh and try again"_s},
        {u"订单当前状态不能完成，请刷新后重试"_s, u"The order cannot be finished now, refresh and try again"_s},
        {u"订单当前状态不能拒单，请刷新后重试"_s, u"The order cannot be refused now, refresh and try again"_s},
        {u"订单当前状态不能退款，请刷新后重试"_s, u"The order cannot be refunded now, refresh and try again"_s},
        // The refusals' messages.
        {u"会员不存在"_s, u"The member does not exist"_s},
        {u"订单不存在"_s, u"The order does not exist"_s},
        {u"桌台未开台"_s, u"The table is not open"_s},
        {u"参数错误"_s, u"Bad request"_s},
        {u"预订单不存在"_s, u"The reservation does not exist"_s},
        {u"桌台不存在"_s, u"The table does not exist"_s},
        {u"打印机不存在"_s, u"The printer does not exist"_s},
        {u"商品不存在"_s, u"The goods do not exist"_s},
        {u"分类不存在"_s, u"The category does not exist"_s},
        {u"权益卡不存在"_s, u"The perk card does not exist"_s},
        {u"请输入手机号"_s, u"Enter a mobile number"_s},
        {u"挂账人不存在"_s, u"The on-account customer does not exist"_s},
        {u"存酒单不存在"_s, u"The saved-liquor record does not exist"_s},
        {u"订金不存在"_s, u"The deposit does not exist"_s},
        {u"订单已退款"_s, u"The order has been refunded"_s},
        {u"订单不存在或已关闭"_s, u"The order does not exist or is closed"_s},
        {u"桌台已结账"_s, u"The table has been billed"_s},
        {u"数据不存在"_s, u"No such record"_s},
        {u"收款单不存在"_s, u"The collection does not exist"_s},
        {u"报表服务繁忙，请稍后再试"_s, u"The report service is busy, try again later"_s},
        {u"商品组不存在"_s, u"The goods group does not exist"_s},
        {u"区域不存在"_s, u"The area does not exist"_s},
        {u"加料不存在"_s, u"The add-on does not exist"_s},
        {u"优惠券不存在"_s, u"The coupon does not exist"_s},
        {u"付款码无效，支付失败"_s, u"Invalid payment code, payment failed"_s},
        {u"交班记录不存在"_s, u"The hand-over record does not exist"_s},
        {u"验证码错误"_s, u"Wrong verification code"_s},
        {u"退款金额有误"_s, u"Wrong refund amount"_s},
        {u"请输入备注内容"_s, u"Enter the remark"_s},
        {u"请设置 6-20 位登录密码"_s, u"Set a sign-in password of 6-20 characters"_s},
        {u"该尺寸暂无效期贴模板"_s, u"No expiry label template for this size"_s},
        {u"订金订单不存在"_s, u"The deposit order does not exist"_s},
        {u"订金不可退"_s, u"The deposit cannot be refunded"_s},
        {u"订单已支付，不能取消"_s, u"The order is paid and cannot be cancelled"_s},
        {u"没有可退的订金"_s, u"No deposit to refund"_s},
        {u"楼层不存在"_s, u"The floor does not exist"_s},
        {u"桌号不存在"_s, u"The table number does not exist"_s},
        {u"桌台已被占用，请刷新后重试"_s, u"The table is taken, refresh and try again"_s},
        {u"核销记录不存在"_s, u"The redemption record does not exist"_s},
        {u"日期错误"_s, u"Wrong date"_s},
        {u"授权账号或密码错误"_s, u"Wrong authorising account or password"_s},
        {u"批次不存在"_s, u"The batch does not exist"_s},
        {u"打印任务不存在"_s, u"The print task does not exist"_s},
        {u"手机号格式错误"_s, u"Invalid mobile number"_s},
        {u"图形验证码错误，请重新输入"_s, u"Wrong picture code, enter it again"_s},
        {u"图形验证码错误"_s, u"Wrong picture code"_s},
        {u"名称不能为空"_s, u"The name cannot be empty"_s},
        {u"券码无效或已核销"_s, u"The coupon code is invalid or already redeemed"_s},
        {u"分类名称已存在"_s, u"The category name already exists"_s},
        {u"不能转到本桌"_s, u"Cannot transfer to the same table"_s},
        {u"预订单已到店或已取消"_s, u"The reservation has arrived or is cancelled"_s},
        {u"预订信息不完整"_s, u"The reservation is incomplete"_s},
        {u"门票不存在"_s, u"The ticket does not exist"_s},
        {u"门店电话格式不正确"_s, u"Invalid store phone number"_s},
        {u"销账金额大于待还金额"_s, u"The amount is more than what is owed"_s},
        {u"销账金额不能为0"_s, u"The amount cannot be 0"_s},
        {u"退菜数量有误"_s, u"Wrong return quantity"_s},
        {u"退款记录不存在或已处理"_s, u"The refund record does not exist or is handled"_s},
        {u"退款数量超过可退数量"_s, u"The refund quantity is more than can be refunded"_s},
        {u"购物车为空，请先添加商品"_s, u"The cart is empty, add goods first"_s},
        {u"购物车为空"_s, u"The cart is empty"_s},
        {u"账号或密码错误"_s, u"Wrong account or password"_s},
        {u"请选择预订时间段"_s, u"Choose a booking time slot"_s},
        {u"请选择还款订单"_s, u"Choose the orders to repay"_s},
        {u"请选择订单"_s, u"Choose an order"_s},
        {u"请选择要转的菜品"_s, u"Choose the dishes to transfer"_s},
        {u"请选择要起菜的菜品"_s, u"Choose the dishes to serve"_s},
        {u"请选择要打印的订单"_s, u"Choose the orders to print"_s},
        {u"请选择要打印的制作单"_s, u"Choose the kitchen tickets to print"_s},
        {u"请选择行业"_s, u"Choose an industry"_s},
        {u"请选择商品规格"_s, u"Choose a goods spec"_s},
        {u"请选择取出商品"_s, u"Choose the goods to take out"_s},
        {u"请选择发货订单"_s, u"Choose the orders to ship"_s},
        {u"请选择储存商品"_s, u"Choose the goods to save"_s},
        {u"请选择优惠券"_s, u"Choose a coupon"_s},
        {u"请选择今天或以后的日期"_s, u"Choose today or a later date"_s},
        {u"请选择一级分类"_s, u"Choose a top-level category"_s},
        {u"请输入门店名称"_s, u"Enter the store name"_s},
        {u"请输入物流单号"_s, u"Enter the tracking number"_s},
        {u"请输入正确的联系电话"_s, u"Enter a valid contact phone"_s},
        {u"请输入正确的手机号码"_s, u"Enter a valid mobile number"_s},
        {u"请输入正确的手机号"_s, u"Enter a valid mobile number"_s},
        {u"请输入正确的备用金"_s, u"Enter a valid float amount"_s},
        {u"请输入正确的上交金额"_s, u"Enter a valid hand-in amount"_s},
        {u"请输入备注"_s, u"Enter note"_s},
        {u"请输入图形验证码"_s, u"Enter the picture code"_s},
        {u"请输入商品组名称"_s, u"Enter the goods group name"_s},
        {u"请输入商品名称"_s, u"Enter the goods name"_s},
        {u"请输入卡号"_s, u"Enter the card number"_s},
        {u"请确认已完成线下退款"_s, u"Confirm the offline refund is done"_s},
        {u"请添加桌号"_s, u"Add a table number"_s},
        {u"请填写设备名称和地址"_s, u"Enter the device name and address"_s},
        {u"请填写收货人和地址"_s, u"Enter the recipient and address"_s},
        {u"请填写挂账人"_s, u"Enter the on-account customer"_s},
        {u"请填写分类名称"_s, u"Enter the category name"_s},
        {u"请填写内容"_s, u"Enter the content"_s},
        {u"请填写6位挂账密码"_s, u"Enter a 6-digit on-account password"_s},
        {u"请先删除子项"_s, u"Delete its items first"_s},
        {u"请先删除二级分类"_s, u"Delete its sub-categories first"_s},
        {u"该预订单不可编辑"_s, u"The reservation cannot be edited"_s},
        {u"该预订单不可取消"_s, u"The reservation cannot be cancelled"_s},
        {u"该门票已无剩余核销次数"_s, u"The ticket has no uses left"_s},
        {u"该订单没有退款申请"_s, u"The order has no refund request"_s},
        {u"该订单没有待处理的退款申请"_s, u"The order has no pending refund request"_s},
        {u"该订单已核销"_s, u"The order has been redeemed"_s},
        {u"该订单不可退款"_s, u"The order cannot be refunded"_s},
        {u"该桌台有订金，不能并台"_s, u"The table holds a deposit and cannot be merged"_s},
        {u"该桌台已收取订金，请勿重复收取"_s, u"The table's deposit is taken already"_s},
        {u"该核销已取消"_s, u"The redemption is cancelled"_s},
        {u"该权益卡不可续费"_s, u"The perk card cannot be renewed"_s},
        {u"该时间段不可预订"_s, u"The time slot cannot be booked"_s},
        {u"该日期已日结"_s, u"The day is closed already"_s},
        {u"该收款单不可退款"_s, u"The collection cannot be refunded"_s},
        {u"该批次没有可打印的菜品"_s, u"The batch has no dishes to print"_s},
        {u"该手机号已绑定其他会员"_s, u"The mobile number belongs to another member"_s},
        {u"该手机号已注册"_s, u"The mobile number is registered already"_s},
        {u"该手机号已是会员"_s, u"The mobile number is a member already"_s},
        {u"该客户今日已发过智能券"_s, u"The customer has had a smart coupon today"_s},
        {u"该优惠券已核销"_s, u"The coupon has been redeemed"_s},
        {u"设备不存在"_s, u"The device does not exist"_s},
        {u"订金金额需大于0"_s, u"The deposit must be more than 0"_s},
        {u"订金已支付"_s, u"The deposit is paid already"_s},
        {u"订单无需收款"_s, u"The order needs no collection"_s},
        {u"计时开始时间无效"_s, u"Invalid timing start"_s},
        {u"计时已开始"_s, u"The timing has started"_s},
        {u"菜品已退"_s, u"The dish has been returned"_s},
        {u"菜品不存在"_s, u"The dish does not exist"_s},
        {u"等级不存在"_s, u"The tier does not exist"_s},
        {u"积分不足"_s, u"Not enough points"_s},
        {u"票号不存在"_s, u"The ticket number does not exist"_s},
        {u"礼品卡已兑换"_s, u"The gift card has been redeemed"_s},
        {u"礼品卡不存在"_s, u"The gift card does not exist"_s},
        {u"短信验证码错误"_s, u"Wrong SMS code"_s},
        {u"登录已失效，请重新登录"_s, u"The sign-in has expired, sign in again"_s},
        {u"没有可退款的金额"_s, u"Nothing to refund"_s},
        {u"没有可打印的菜品"_s, u"No dishes to print"_s},
        {u"楼层必须大于 0"_s, u"The floor must be more than 0"_s},
        {u"桌号名称不能为空"_s, u"The table number cannot be empty"_s},
        {u"桌台状态已变化，请刷新"_s, u"The table has changed, refresh"_s},
        {u"桌台已结账，请清台后再下单"_s, u"The table is billed, clear it before ordering"_s},
        {u"桌台使用中，无法删除"_s, u"The table is in use and cannot be deleted"_s},
        {u"核销码不存在"_s, u"The redemption code does not exist"_s},
        {u"核销次数不正确"_s, u"Wrong number of uses"_s},
        {u"权益卡已删除"_s, u"The perk card is deleted"_s},
        {u"暂无商品"_s, u"No goods"_s},
        {u"收款金额与应收金额不符"_s, u"The amount collected does not match the amount due"_s},
        {u"收款单已支付"_s, u"The collection is paid already"_s},
        {u"支付金额与订单金额不符"_s, u"The payment does not match the order amount"_s},
        {u"支付渠道退款繁忙，请稍后重试"_s, u"The payment channel is busy with refunds, try again later"_s},
        {u"支付方式不存在"_s, u"The payment method does not exist"_s},
        {u"支付密码错误"_s, u"Wrong payment password"_s},
        {u"授权已失效"_s, u"The authorisation has expired"_s},
        {u"换购商品不可用，请重新选择"_s, u"The add-on deal goods are not available, choose again"_s},
        {u"挂账额度不可小于已挂账金额"_s, u"The credit limit cannot be below what is on account"_s},
        {u"挂账密码错误"_s, u"Wrong on-account password"_s},
        {u"扣减集点不可超过累计集点数"_s, u"Cannot take off more stamps than collected"_s},
        {u"打印机名称不能为空"_s, u"The printer name cannot be empty"_s},
        {u"所选商品包含套餐，套餐将同步调整，确定继续吗？"_s, u"The chosen goods include set meals, which will change too. Continue?"_s},
        {u"当前已开班，请勿重复开班"_s, u"A shift is open already"_s},
        {u"延期日期不能早于今天"_s, u"The new date cannot be before today"_s},
        {u"就餐人数须大于0"_s, u"The party size must be more than 0"_s},
        {u"姓名不能超过20个字符"_s, u"The name cannot be longer than 20 characters"_s},
        {u"备注不存在"_s, u"The remark does not exist"_s},
        {u"处理类型错误"_s, u"Wrong handling type"_s},
        {u"增加集点不可超过集满数"_s, u"Cannot add more stamps than the card holds"_s},
        {u"图片大小不能超过10M"_s, u"The picture cannot be larger than 10 MB"_s},
        {u"商品组已被修改，请刷新后重试"_s, u"The goods group has changed, refresh and try again"_s},
        {u"商品数量超过原订单可用数量"_s, u"More goods than the original order has"_s},
        {u"商品已过期，不能取出"_s, u"The goods have expired and cannot be taken out"_s},
        {u"商品已售罄"_s, u"The goods are sold out"_s},
        {u"商品价格需在0~99999.99之间"_s, u"The goods price must be between 0 and 99999.99"_s},
        {u"商品不存在或已下架"_s, u"The goods do not exist or are off sale"_s},
        {u"商品不在该存酒单中"_s, u"The goods are not in this saved-liquor record"_s},
        {u"取出数量超出剩余数量"_s, u"More taken out than is left"_s},
        {u"发放数量需大于0"_s, u"The quantity must be more than 0"_s},
        {u"单次最多发放100张"_s, u"At most 100 sheets at a time"_s},
        {u"区域名称不能为空"_s, u"The area name cannot be empty"_s},
        {u"加料名称不能为空"_s, u"The add-on name cannot be empty"_s},
        {u"剩余核销次数不足"_s, u"Not enough uses left"_s},
        {u"分组不存在"_s, u"The group does not exist"_s},
        {u"分类已被修改，请刷新后重试"_s, u"The category has changed, refresh and try again"_s},
        {u"分类下有商品，不能删除"_s, u"The category has goods and cannot be deleted"_s},
        {u"分类下有加料，不能删除"_s, u"The category has add-ons and cannot be deleted"_s},
        {u"充值金额不在范围内"_s, u"The top-up amount is out of range"_s},
        {u"储值规则不存在"_s, u"The top-up rule does not exist"_s},
        {u"余额不足"_s, u"Not enough balance"_s},
        {u"会员未参与集点活动"_s, u"The member is not in the stamp campaign"_s},
        {u"付款码无效"_s, u"Invalid payment code"_s},
        {u"仅支持上传图片"_s, u"Only pictures can be uploaded"_s},
        {u"交班记录不存在或已交班"_s, u"The hand-over record does not exist or is handed over"_s},
        {u"云打印机不支持本地测试"_s, u"A cloud printer cannot be tested locally"_s},
        {u"两次输入的密码不一致"_s, u"The passwords do not match"_s},
        {u"不能与本桌并台"_s, u"Cannot merge a table with itself"_s},
        {u"不支持的字段"_s, u"Unsupported field"_s},
        {u"上交金额超出范围"_s, u"The hand-in amount is out of range"_s},
        {u"库存不能小于0"_s, u"Stock cannot be below 0"_s},
        {u"会员余额不足"_s, u"The member's balance is not enough"_s},
        {u"会员积分不足"_s, u"The member's points are not enough"_s},
        {u"剩余可挂账额度不足"_s, u"Not enough credit left"_s},
        {u"卡不存在"_s, u"The card does not exist"_s},
        {u"卡余额不足"_s, u"Not enough card balance"_s},
        {u"商品规格不存在"_s, u"The goods spec does not exist"_s},
        {u"订单当前状态不能反结账，请刷新后重试"_s, u"The order cannot be reverse checked out now, refresh and try again"_s},
        {u"退菜商品不在该订单中"_s, u"The returned goods are not in this order"_s},
        {u"退菜数量超过可退数量"_s, u"More returned than can be"_s},
        // An order's type, and the other business a shift took in.
        {u"自提"_s, u"Pickup"_s}, {u"自取"_s, u"Pickup"_s}, {u"外卖"_s, u"Delivery"_s}, {u"堂食"_s, u"Dine-in"_s},
        {u"收款码"_s, u"QR Pay"_s}, {u"商城"_s, u"Mall"_s}, {u"储值"_s, u"Top-up"_s}, {u"权益卡"_s, u"Member Card"_s},
        {u"桌台订金"_s, u"Table Deposit"_s}, {u"预订订金"_s, u"Booking Deposit"_s},
        {u"挂账还款"_s, u"On-account Repayment"_s},
        // A print task's receipt type and why it failed.
        {u"预订单"_s, u"Preorder"_s}, {u"堂食订单小票"_s, u"Dine-In"_s}, {u"打印机连接失败"_s, u"Printer connection failed"_s},
        // A member's analysis: the lifecycle stage, the grade, the matrix
        // cell and the actions it recommends.
        {u"潜客"_s, u"Potential"_s}, {u"新客"_s, u"New"_s}, {u"回流客"_s, u"Returning"_s}, {u"活跃客"_s, u"Active"_s},
        {u"忠诚客"_s, u"Loyal"_s}, {u"沉默客"_s, u"Silent"_s}, {u"流失客"_s, u"Lost"_s},
        {u"重要客户"_s, u"Key Customer"_s}, {u"待激活"_s, u"To Activate"_s}, {u"沉睡/流失"_s, u"Dormant/Lost"_s},
        {u"核心客户"_s, u"Core Customer"_s}, {u"一般客户"_s, u"Regular Customer"_s},
        {u"高价值活跃客户"_s, u"High-value active customer"_s}, {u"保持互动，推荐新品"_s, u"Keep in touch, suggest new items"_s},
        {u"核心忠诚客户"_s, u"Core loyal customer"_s},
        {u"重点维护，推荐高价值储值"_s, u"Look after closely, suggest a high-value top-up"_s},
        {u"推荐储值主力档"_s, u"Suggest the main top-up tier"_s}, {u"推荐储值入门档"_s, u"Suggest the entry top-up tier"_s},
        {u"推荐储值高价值档"_s, u"Suggest the high-value top-up tier"_s},
        {u"回流客推荐储值入门档"_s, u"Back again: suggest the entry top-up tier"_s},
        {u"提升复购"_s, u"Win a repeat visit"_s},
    };
    return words;
}

// The refusals' messages with a part the store fills in (%1, %2), which is
// put in English when the store has English for it.
const QList<std::pair<QRegularExpression, QString>>& demoEnglishTemplates() {
    // Built once by the lambda, so that the patterns are not compiled again for each refusal that
    // needs one.
    static const QList<std::pair<QRegularExpression, QString>> templates = [] {
        // The order counts, because englishOf() takes the first pattern that matches. A text such
        // as 参数错误：price 应为整数 also fits the bare 参数错误：%1 further down; tried first, that one would
        // capture "price 应为整数" whole and leave Chinese in the answer. Keep narrow wordings above
        // the wider ones that cover them.
        const std::pair<QString, QString> texts[] = {
            {u"参数错误：%1 应为整数"_s, u"Bad request: %1 must be an integer"_s},
            {u"参数错误：%1 应为数字"_s, u"Bad request: %1 must be a number"_s},
            {u"参数错误：%1 应为布尔值"_s, u"Bad request: %1 must be true or false"_s},
            {u"参数错误：%1 应为字符串"_s, u"Bad request: %1 must be text"_s},
            {u"参数错误：%1 应为%2"_s, u"Bad request: %1 must be %2"_s},
            {u"参数错误：%1"_s, u"Bad request: %1"_s},
            {u"%1 缺失"_s, u"%1 is missing"_s},
            {u"%1 库存不足"_s, u"%1 is out of stock"_s},
            {u"桌号 %1 已存在"_s, u"Table number %1 already exists"_s},
            {u"楼层 %1 已存在"_s, u"Floor %1 already exists"_s},
            {u"楼层 %1 有使用中的桌台，无法删除"_s, u"Floor %1 has tables in use and cannot be deleted"_s},
        };
        // The English text is kept as written, with its %1 and %2 still in it; englishOf() fills
        // them for each message.
        QList<std::pair<QRegularExpression, QString>> out;
        for (const auto& [zh, en] : texts) {
            // Its parts as written, its places (%1 ... in order) any text.
            QStringList parts;
            // Splitting at the places leaves the fixed text between them, which is escaped so that
            // it matches literally. For example "%1 缺失" splits into an empty part and " 缺失", and
            // joining gives "(.+?) 缺失". Groups are numbered by position, so the Chinese side must
            // name its places in rising order from %1 for group 1 to be %1. The pattern is
            // anchored at both ends, so the lazy groups still stretch until the whole message is
            // covered, and a place needs at least one character.
            for (const QString& part : zh.split(QRegularExpression(u"%[0-9]"_s))) parts << QRegularExpression::escape(part);
            out.append({QRegularExpression(QRegularExpression::anchoredPattern(parts.join(u"(.+?)"_s))), en});
        }
        return out;
    }();
    return templates;
}

// Looks at single UTF-16 units between 0x3400 and 0x9fff, where the common ideographs lie.
// Full-width punctuation such as ， (0xff0c) is outside the range, so a text left with nothing but
// that does not count, and neither does an empty one.
bool hasChinese(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}

// The keys whose values are the back-end's own words.
bool isWordKey(QStringView key) {
    // Only values under these keys are swapped by demoWordInEnglish(). The limit protects what
    // staff typed: goods named 其他 under another key keep their name, although 其他 is in the word
    // table. A new reply field that carries one of the back-end's own words has to be added here
    // to be worded.
    static const QSet<QString> keys{
        u"couponTypeText"_s, u"formChannelText"_s, u"refundRemarkDefault"_s, u"orderChannelText"_s, u"payTypeText"_s,
        u"refundChannelText"_s, u"refundOrderChannelText"_s, u"refundPayTypeText"_s, u"channelText"_s,
        u"fromChannelText"_s, u"deliveryTypeText"_s, u"clientTypeText"_s, u"orderTypeText"_s, u"transactionTypeText"_s,
        u"printTypeText"_s};
    return keys.contains(key.toString());
}

// Walks the reply in place, through arrays and objects at any depth. A string is changed only as
// the direct value of a listed key: in {"payTypeText": "现金支付", "name": "现金支付"} the first becomes
// "Cash" and the second stays. Strings that sit directly in an array are left alone, since they
// have no key to judge them by.
void demoWordInEnglish(Json& value) {
    if (value.isArray()) {
        for (Json& v : value.toArray()) demoWordInEnglish(v);
        return;
    }
    if (!value.isObject()) return;
    for (auto& [key, v] : value.toObject()) {
        // A listed key that holds something other than a string goes to the else branch and is
        // searched like any other value, so nested objects under it are still reached.
        if (isWordKey(key) && v.isString()) {
            const auto it = demoEnglishWords().constFind(v.toString());
            // A word without an entry keeps its Chinese text, and unlike a refusal message it is
            // not noted in untranslated_.
            if (it != demoEnglishWords().cend()) v = Json(*it);
        } else {
            demoWordInEnglish(v);
        }
    }
}

}  // namespace

// Only keeps what it is given. Seeds, state, the request check and the handlers all wait for
// install(), which can report a failure where a constructor could not return one.
DemoStore::DemoStore(fixture::FixtureBackend& backend, DemoStoreOptions options, QObject* parent)
    : QObject(parent), backend_(backend), options_(std::move(options)) {}

DemoStore::~DemoStore() {
    // The back-end may outlive the store: its check must not reach it then.
    backend_.setRequestCheck({});
}

// Stops at the first error and hands it back. Loading the seeds, the state and the contracts all
// comes before the check and the handlers are set up, so a failed install leaves neither of them
// registered by this call.
Result<void> DemoStore::install() {
    if (!options_.seedFolder.isEmpty()) {
        auto loaded = backend_.loadFolder(options_.seedFolder);
        if (!loaded) return loaded.error();
    }
    // Comes before the installers, because loading replaces all the areas at once: whatever an
    // installer had put into an area before this point would be dropped when a state file exists.
    if (auto state = loadState(); !state) return state.error();
    // Every request is read as the back-end reads it before any rule answers.
    if (const auto& contracts = requestContracts(); !contracts) return contracts.error();
    // An empty result means the check has no objection; a reply is the refusal itself. The resend
    // rule sees each request first, including those that the sign-in or the contract turns away
    // below.
    backend_.setRequestCheck([this](const fixture::RecordedRequest& request) -> std::optional<fixture::FixtureReply> {
        resendRule_.observe(request);
        // A lapsed sign-in is refused before the request is read at all.
        if (lapsedSignIn)
            if (auto lapsed = lapsedSignIn(request)) {
            // Refusals made in this check do not pass through the wrapper that on() puts around a
            // handler, so they are put in the caller's language here. A lapsed sign-in is not
            // counted among the contract refusals.
            inLanguage(request, *lapsed);
            return lapsed;
        }
        auto refusal = refusalOf(request, undeclaredKeys());
        if (refusal) {
            // Noted before the translation, so the list holds the message as refusalOf() worded
            // it, whatever language the terminal asked for. An entry reads as method, space,
            // normalized path, colon and message.
            contractRefusals_ << QString::fromLatin1(request.method) + u' ' + fixture::normalizedPath(request.path) +
                                     u": "_s + refusal->body[u"msg"].toString();
            inLanguage(request, *refusal);
        }
        return refusal;
    });
    // The order of these calls is part of the behaviour. handlerOf() finds only what is registered
    // already, and both it and respond() search from the newest route back, so a later installer
    // can take over a path and still hand requests on to the earlier handler. Moving a call up can
    // leave it with nothing to hand on to, or let an older handler win.
    installAccountRules(*this);
    installIcCardRules(*this);
    installSaleRules(*this);
    installOrderRules(*this);
    installOrderOperationRules(*this);
    installRefundRecordRules(*this);
    installStateOrderRules(*this);
    installMemberRules(*this);
    installCustomer360Rules(*this);
    installMemberRecordRules(*this);
    installMemberOrderRules(*this);
    installMemberEditRules(*this);
    installMemberSaleRules(*this);
    installCouponSendingRules(*this);
    installDeskRules(*this);
    installShiftRules(*this);
    installPrinterRules(*this);
    installDeskNumberRules(*this);  // after the desks: it keeps their floors, areas and desk numbers
    installRefundRules(*this);
    installRedemptionRules(*this);
    installOnAccountRules(*this);
    installDepositBillRules(*this);  // after the desks: it hands the tables' deposit refunds on to them
    installReservationRules(*this);  // after the deposit bills: it hands the other deposit refunds on to them
    installSettingsRules(*this);  // after the member sales: it answers the offered custom pay methods
    installGoodsSaleRules(*this);  // last: it answers the store goods permissions and adds the goods keys
    installGoodsLibraryRules(*this);  // after the goods sale control: it adds the library's keys to the account's
    installFinanceReportRules(*this);  // reads the goods library's catalogue when it answers
    installFinanceRules(*this);
    installSaveLiquorRules(*this);  // after the goods: it answers the deposit's liquor and hands other spec lists on
    installExpiryLabelRules(*this);
    installManagerAccountRules(*this);  // last: it adds to the account's keys and the store's settings
    installStoreVariantRules(*this);
    return {};
}

// Both the request check and respond() ask here, so a request is held to the same strictness
// whichever way it comes in.
UndeclaredKeys DemoStore::undeclaredKeys() const {
    return options_.refuseUndeclaredKeys ? UndeclaredKeys::refused : UndeclaredKeys::ignored;
}

// No configured file, or one that does not exist yet, is a normal first start and leaves the areas
// as they are. A file that is there but cannot be opened or does not hold a JSON object is an
// error, which install() passes on, so a damaged state is not silently replaced by an empty one.
Result<void> DemoStore::loadState() {
    if (options_.stateFile.isEmpty() || !QFile::exists(options_.stateFile)) return {};
    QFile file(options_.stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("cannot read the demo state %1").arg(options_.stateFile));
    auto parsed = Json::parse(file.readAll());
    if (!parsed || !parsed->isObject())
        return Error::parse(QStringLiteral("the demo state %1 is not a JSON object").arg(options_.stateFile));
    // Cleared only once the file has parsed, so a failed load leaves the areas untouched.
    areas_.clear();
    // An area must be an object, because callers of area() look up and set keys on it directly. A
    // saved value of another type is replaced by an empty object: {"counters": 5} loads as an
    // empty counters area.
    for (auto& [name, value] : parsed->toObject()) areas_[name] = value.isObject() ? std::move(value) : Json::object();
    return {};
}

// Creates the area as an empty object on first use, so callers need not test for it. The reference
// is to the live data: writing through it changes the state at once in memory, but the file
// follows only when changed() is called.
Json& DemoStore::area(QStringView name) {
    auto found = areas_.find(name.toString());
    if (found != areas_.end()) return found->second;
    return areas_.emplace(name.toString(), Json::object()).first->second;
}

// Writes all areas as one object keyed by area name, the shape loadState() reads. Rules call it
// after they have finished a change, so that one write carries the whole of it. Within a run the
// areas in memory are what requests are answered from, so the result of the write is dropped.
void DemoStore::changed() {
    // Without a state file the store works from memory alone and starts afresh next time.
    if (options_.stateFile.isEmpty()) return;
    Json state = Json::object();
    for (const auto& [name, value] : areas_) state.set(name, value);
    (void)writeFileAtomically(options_.stateFile, Json::write(state));
}

// The counters area holds the last number given out under each name. With first = 1000 the calls
// return 1000, 1001, 1002 and so on; first is ignored once the counter exists. A stored value that
// is not an integer counts as missing and starts again from first. The new value is not saved
// here: the caller's changed() writes it together with the record that uses the number.
qint64 DemoStore::nextId(QStringView counter, qint64 first) {
    Json& counters = area(u"counters");
    const Json* current = counters.find(counter);
    const qint64 next = current && current->isInt() ? current->toInt() + 1 : first;
    counters.set(counter.toString(), next);
    return next;
}

namespace {

// The request a rule answers, on the store's list while it does.
class DemoAnswering {
public:
    // Stores the address, not a copy, so the request must outlive this object. Both places that
    // create one do so as a local variable around the handler call, which guarantees it.
    DemoAnswering(QList<const fixture::RecordedRequest*>& list, const fixture::RecordedRequest& request) : list_(list) {
        list_.append(&request);
    }
    // Removes the last entry without looking at it. That is right because these objects are locals
    // that end in the reverse order of their creation, also when one handler runs inside another
    // or leaves by an exception.
    ~DemoAnswering() { list_.removeLast(); }
    // A copy would take an entry off the list a second time when it ends, and so remove one that
    // belongs to an outer request.
    DemoAnswering(const DemoAnswering&) = delete;
    DemoAnswering& operator=(const DemoAnswering&) = delete;

private:
    QList<const fixture::RecordedRequest*>& list_;
};

}  // namespace

// Looks from the innermost request outwards. When a rule passes a request of its own to respond()
// without the header, the value comes from the terminal's request that set it off. An empty header
// is skipped like a missing one. Outside a handler the list is empty and nothing is returned; the
// sign-in and contract checks also run before their request is on it.
std::optional<QByteArray> DemoStore::callerHeader(QByteArrayView name) const {
    for (qsizetype i = answering_.size() - 1; i >= 0; --i)
        if (auto value = answering_[i]->header(name); value && !value->isEmpty()) return value;
    return std::nullopt;
}

// An empty string stands for a caller that named no device.
QString DemoStore::callerDevice() const { return QString::fromUtf8(callerHeader("X-Device").value_or(QByteArray())); }

// An empty method registers the handler for any method. Registering the same method and path again
// does not remove the earlier entry; handlerOf() and respond() simply meet the newer one first.
void DemoStore::on(const QByteArray& method, const QString& path, Handler handler) {
    // routes_ and handlers_ run in parallel: index i in one belongs to index i in the other, so
    // both must be appended to together.
    routes_.append({method, fixture::normalizedPath(path)});
    // The bare handler is kept, without wording, so that a rule which obtains it through
    // handlerOf() works on the original Chinese reply. It has to be copied here before the wrapper
    // below moves it away, or the list would be left with a moved-from handler.
    handlers_.append(handler);
    // The back-end's own words reach an English terminal in English.
    auto worded = [this, rule = std::move(handler)](const fixture::RecordedRequest& request) {
        // Has to exist before the rule runs, since callerHeader() and callerDevice() read the
        // request from the list.
        const DemoAnswering answering(answering_, request);
        fixture::FixtureReply reply = rule(request);
        // Comes after the rule has finished, so rules can compare and store the Chinese words
        // regardless of the terminal's language.
        inLanguage(request, reply);
        return reply;
    };
    backend_.addRule({.method = method, .path = path, .respond = std::move(worded)});
}

// Meant for an installer that replaces a path but hands some requests on to the handler it found
// there. Ask before calling on() for the same path, as the newest match wins and the answer would
// otherwise be the new handler itself. The path is normalized as it was at registration and
// compared whole. With no match the result is an empty Handler, to be tested before it is called.
DemoStore::Handler DemoStore::handlerOf(const QByteArray& method, const QString& path) const {
    const QString normalized = fixture::normalizedPath(path);
    for (qsizetype i = routes_.size() - 1; i >= 0; --i)
        if ((routes_[i].first.isEmpty() || routes_[i].first == method) && routes_[i].second == normalized)
            return handlers_[i];
    return {};
}

// Answers a request inside the store, in the same order as the back-end route: sign-in, contract,
// then the newest matching handler. It keeps no records on the way: the resend rule does not see
// the request, and neither contractRefusals_ nor untranslated_ grows. An empty result means that
// no handler is registered for the path, which is different from a refusal.
std::optional<fixture::FixtureReply> DemoStore::respond(const fixture::RecordedRequest& request) const {
    // Does the wording of inLanguage() without its notes, because that method adds to
    // untranslated_ and so cannot be called from a const one.
    const auto worded = [&request](std::optional<fixture::FixtureReply> reply) {
        if (reply && inEnglish(request)) {
            // Code 0 marks success, whose message is left as it is. Only the message of a refusal
            // is translated.
            if (Json* msg = reply->body.find(u"msg"); msg && msg->isString() && reply->body[u"code"].toInt() != 0)
                *msg = Json(englishOf(msg->toString()));
            demoWordInEnglish(reply->body);
        }
        return reply;
    };
    if (lapsedSignIn)
        if (auto lapsed = lapsedSignIn(request)) return worded(lapsed);
    if (auto refusal = refusalOf(request, undeclaredKeys())) return worded(refusal);
    const QString path = fixture::normalizedPath(request.path);
    // Placed after the checks and held until the handler returns, so a handler reached this way
    // sees this request first in callerHeader() and the outer ones behind it.
    const DemoAnswering answering(answering_, request);
    for (qsizetype i = routes_.size() - 1; i >= 0; --i)
        if ((routes_[i].first.isEmpty() || routes_[i].first == request.method) && routes_[i].second == path)
            return worded(handlers_[i](request));
    return std::nullopt;
}

// Tries the whole text in the word table, then the templates in their order, and returns the text
// unchanged if neither knows it. So 楼层 3 已存在 misses the table, matches the template with 3 as its
// part, and becomes "Floor 3 already exists".
QString DemoStore::englishOf(const QString& text) {
    if (const auto it = demoEnglishWords().constFind(text); it != demoEnglishWords().cend()) return *it;
    for (const auto& [pattern, en] : demoEnglishTemplates()) {
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch()) continue;
        QString out = en;
        // Fills the highest place first. Going upwards, replacing %1 would also hit the start of a
        // %10 or higher, should a template ever have that many places.
        for (int i = m.lastCapturedIndex(); i >= 1; --i) {
            const QString part = m.captured(i);
            const auto word = demoEnglishWords().constFind(part);
            // A part that is itself a known word or message is translated too: 参数错误：数据不存在 becomes
            // "Bad request: No such record". Other parts, such as a field name or a goods name, go
            // in as they are.
            out.replace(u'%' + QString::number(i), word != demoEnglishWords().cend() ? *word : part);
        }
        return out;
    }
    return text;
}

// Leaves the reply alone unless the caller asked for English. The message is handled separately
// from the rest because msg is not among the word keys and may need a template, while
// demoWordInEnglish() looks up whole words only.
void DemoStore::inLanguage(const fixture::RecordedRequest& request, fixture::FixtureReply& reply) {
    if (!inEnglish(request)) return;
    if (Json* msg = reply.body.find(u"msg"); msg && msg->isString() && reply.body[u"code"].toInt() != 0) {
        // The test runs on the finished sentence, so a Chinese name carried into an English one
        // counts as well: 红茶 库存不足 turns into "红茶 is out of stock" and is noted in untranslated_.
        const QString english = englishOf(msg->toString());
        // A refusal the store has no English for: the terminal would read Chinese.
        if (hasChinese(english))
            untranslated_ << QString::fromLatin1(request.method) + u' ' + fixture::normalizedPath(request.path) + u": "_s +
                                 english;
        *msg = Json(english);
    }
    // Runs for successful replies too, since their data is where the kinds, channels and pay
    // methods are named.
    demoWordInEnglish(reply.body);
}

// Reads the JSON from the resources built into the program and caches it for the whole process,
// across stores. A missing or unreadable template yields an empty object, which is cached as well,
// so it is not tried again. The returned reference stays valid while more templates are added,
// because a std::map does not move its entries.
const Json& DemoStore::answerTemplate(QStringView name) {
    static std::map<QString, Json> cache;
    auto found = cache.find(name.toString());
    if (found != cache.end()) return found->second;
    QFile file(u":/demo_store/templates/"_s + name + u".json"_s);
    Json value = Json::object();
    if (file.open(QIODevice::ReadOnly))
        if (auto parsed = Json::parse(file.readAll())) value = std::move(*parsed);
    return cache.emplace(name.toString(), std::move(value)).first->second;
}

// Gives a record exactly the keys of the shape, in the shape's order. With shape {"id": 0, "num":
// 1} and record {"id": 7, "extra": 5} the result is {"id": 7, "num": 1}: the missing key takes the
// shape's value and the extra one is dropped. Only the top level is matched; a nested value is
// taken whole from one side or the other.
Json DemoStore::projected(const Json& record, const Json& shape) {
    Json::Object out;
    out.reserve(shape.toObject().size());
    for (const auto& [key, value] : shape.toObject()) {
        const Json* own = record.find(key);
        out.emplace_back(key, own ? *own : value);
    }
    return Json(std::move(out));
}

// Places a seeded event secsAgo seconds before the newest allowed moment without slipping into
// yesterday. At 12:00:00 the newest moment is 11:59:00, so an hour ago with a span of 7200 gives
// 10:59:00. span is the largest age in the set, and events of one set must pass the same span to
// keep their order when they are squeezed together.
QDateTime DemoStore::seedTimeToday(qint64 secsAgo, qint64 span) const {
    const QDateTime at = now();
    const QDateTime dayStart = at.date().startOfDay();
    // A minute back from now, but not before midnight. In the first minute of the day both ends
    // meet at midnight, room is 0, and events with a positive span all land there.
    const QDateTime newest = std::max(dayStart, at.addSecs(-60));
    const qint64 room = dayStart.secsTo(newest);
    // Ages outside 0 to span are pulled to the nearer end, which keeps the result within today.
    // The inner max matters because std::clamp requires its lower bound not to exceed the upper
    // one, which a negative span would break.
    secsAgo = std::clamp<qint64>(secsAgo, 0, std::max<qint64>(span, 0));
    if (span <= room) return newest.addSecs(-secsAgo);
    // The day is still too short for the span, so ages shrink in proportion. At 00:31:00 newest is
    // 00:30:00 and room 1800; an age of 3600 in a span of 7200 becomes 3600 * 1800 / 7200 = 900
    // seconds, giving 00:15:00. The divisor cannot be 0 here, since span is greater than room and
    // room is at least 0.
    return newest.addSecs(-qRound64(double(secsAgo) * double(room) / double(span)));
}

// Lets a rule start from the data of a seed file, named relative to the seed folder. The file is
// read anew on each call. No folder, an unreadable file, bad JSON or no matching path all give a
// default Json, so callers have to cope with getting no data.
Json DemoStore::seedData(const QString& file, QStringView pathEnd) const {
    if (options_.seedFolder.isEmpty()) return Json();
    QFile seed(QDir(options_.seedFolder).filePath(file));
    if (!seed.open(QIODevice::ReadOnly)) return Json();
    auto rules = Json::parse(seed.readAll());
    if (!rules) return Json();
    // A seed file may hold a single rule or an array of them; wrapping the single one lets the
    // same loop serve both.
    const Json::Array one{*rules};
    // The first rule whose path ends with pathEnd wins, so pass an ending long enough to tell it
    // from the other paths in the file.
    for (const Json& rule : rules->isArray() ? rules->toArray() : one)
        if (rule[u"path"].isString() && rule[u"path"].toString().endsWith(pathEnd)) return rule[u"body"][u"data"];
    return Json();
}

// The envelope that successful answers share. Its code 0 is what keeps the wording step from
// treating msg as a refusal.
fixture::FixtureReply DemoStore::ok(Json data) {
    return {.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, std::move(data)}})};
}

// The refusal is carried by the code in the body; nothing else of the reply is set here. The code
// must not be 0, or the message would be taken for a success and stay untranslated. A new message
// also needs an entry in the word table or a template to reach English terminals in English.
fixture::FixtureReply DemoStore::refuse(qint64 code, const QString& message) {
    return {.body = Json::object({{u"code"_s, code}, {u"msg"_s, message}, {u"data"_s, nullptr}})};
}

// A body that is missing, malformed or not an object becomes an empty object, so rules can look up
// keys at once and treat such a request like one with its fields left out.
Json DemoStore::body(const fixture::RecordedRequest& request) {
    auto parsed = request.bodyJson();
    if (parsed && parsed->isObject()) return std::move(*parsed);
    return Json::object();
}

// Exactly 11 ASCII digits: a 1, then 1 to 9, then nine more. The pattern is anchored, so spaces, a
// country code or a trailing newline make it fail, as does a number that begins with 10.
bool DemoStore::isMobile(const QString& mobile) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"1[1-9][0-9]{9}"_s));
    return pattern.match(mobile).hasMatch();
}

// Matches by prefix and ignores case, so "en", "EN" and "en-US" all count. Without the header the
// caller gets Chinese.
bool DemoStore::inEnglish(const fixture::RecordedRequest& request) {
    const std::optional<QByteArray> lang = request.header("X-Lang");
    return lang && lang->toLower().startsWith("en");
}

namespace {

// Wider than demoWordInEnglish(): it swaps any string that is in the word table, under whatever
// key and also directly in arrays. Use it on data that holds only the back-end's own words, as a
// staff-written name that equals one, such as 其他, would be changed too. Object keys are not
// touched, and templates are not tried.
void putInEnglish(Json& value) {
    if (value.isString()) {
        if (auto it = demoEnglishWords().constFind(value.toString()); it != demoEnglishWords().constEnd()) value = Json(*it);
    } else if (value.isArray()) {
        for (Json& v : value.toArray()) putInEnglish(v);
    } else if (value.isObject()) {
        for (Json::Member& m : value.toObject()) putInEnglish(m.second);
    }
}

}  // namespace

// For a rule to word a piece of data whose keys isWordKey() does not list. It works on its own
// copy of data, so what the caller keeps, such as an area's records, stays Chinese. For other
// languages the data comes back as it was.
Json DemoStore::inLanguageOf(const fixture::RecordedRequest& request, Json data) {
    if (inEnglish(request)) putInEnglish(data);
    return data;
}

}  // namespace kelo::demo

#include "moc_demo_store.cpp"
