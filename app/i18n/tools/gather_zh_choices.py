"""Choices where the gathered places disagree, or where a text is described rather than quoted.

Each entry: key -> (text, why). The screen's own section, or the place that names the key itself,
wins over a pair that was matched to the key by its English words.
"""

CHOICES = {
    'customer.memberDrawer.form.pleaseSelect': (
        '请选择', 'member form row: `pleaseSelect` "请选择"; "选择该客户" is the duplicate-member confirm button'),
    'customer.giftCardOrder.columns.giftCardName': (
        '礼品卡名称', 'gift-card order list column "礼品卡名称" (`giftCardName`)'),
    'customer.giftCardOrder.state.refunded': (
        '已退款', 'gift-card orders are "已完成", "已退款" or "待付款"; "退款成功" is the member-card state'),
    'customer.collectManage.title': (
        '集点管理', 'the dialog DialogCollectManage ("集点管理"); "集点送" is the assets tile'),
    'customer.couponLog.filter.couponType': (
        '券类型', 'coupon log: "券类型"; "变动类型" belongs to the balance log'),
    'customer.giftCardOrderDetail.refundSuccess': (
        '退款成功', 'order detail refund state "退款成功"'),
    'customer.giftCardOrderDetail.purchaseChannel': (
        '购卡渠道', 'gift-card order detail row "购卡渠道"; "开卡渠道" is the list filter'),
    'customer.storedOrderDetail.operationChannel': (
        '操作渠道', 'stored-value order detail row `operationChannel` "操作渠道"'),
    'customer.customerDetail.customer360.lifecycleStages.pending': (
        '待评估', 'lifecycle stage of any other code "待评估"; "待解锁" is the locked RFM score'),
    'customer.memberCardPage.cashDialog.cash': (
        '现金', 'cash field "现金" (`customer.memberCardPage.cashDialog.cash`); "现金支付" is the title'),
    'customer.memberDepositPage.cashDialog.cash': (
        '现金', 'cash field "现金" (`customer.memberDepositPage.cashDialog.cash`)'),
    'onAccount.cashPayDialog.cash': (
        '现金', 'input row "现金"; "现金支付" is the dialog title'),
    'desk.deskno.editor.deskNamePlaceholder': (
        '请输入门店桌号名称', 'table editor placeholder "请输入门店桌号名称"'),
    'desk.deskno.feedback.deskNameRequired': (
        '请填写桌号名称', 'table editor toast "请填写桌号名称"'),
    'onAccount.repayment.priceDialog.repaymentAmountTitle': (
        '还款金额', 'title of the repayment price dialog "还款金额"; "还账金额" is the row of the repayment page'),
    'onAccount.repayment.orderSelector.waitRepaymentAmount': (
        '待还金额', 'order selector column "待还金额"; "应还金额" is the repayment page row'),
    'order.batchPrint.state': (
        '订单状态', 'batch print column "订单状态" (`t.order.batchPrint.state`)'),
    'reserve.add.validation.inputMobile': (
        '请填写联系电话', 'validation toast `inputMobile` "请填写联系电话"; "请输入联系电话" is the placeholder'),
    'settings.printer.list.statusDisabled': (
        '已禁用', 'printer status text "已禁用"; "禁用" is the toggle button'),
    'settings.printer.config.labels.splitMethod': (
        '切单方式', 'config row label "切单方式" (`splitMethod`); "一单一切" is its first option'),
    'settings.printer.config.areaCodeSelector.name': (
        '自提码名称', 'pickup-code selector column header "自提码名称"; "自提码" is the selector label'),
    'settings.hardware.barcodeScale.manageTitle': (
        '条码秤管理', 'devices page title `manageTitle` "条码秤管理"'),
    'settlement.orderInfo.discountDetail': (
        '优惠明细', 'settlement separator caption "优惠明细" (`discountDetail`)'),
    'settlement.orderInfo.icCard': (
        '预付卡', 'settlement payment row "预付卡" (`icCard`); "预付卡支付" is the card dialog title'),
    'settlement.payDialog.desc.succeed': (
        '已完成支付，请确认后返回', 'the desc leaf is the second text of each pay result'),
    'settlement.payDialog.desc.failed': (
        '支付失败，请重新收款', 'the desc leaf is the second text of each pay result'),
    'settlement.payDialog.desc.cancel': (
        '支付已取消，请返回后重试', 'the desc leaf is the second text of each pay result'),
    'onAccount.common.storeTxnAmount': (
        '门店交易金额', 'transaction table column "门店交易金额"; the currency title is personDetails.storeAmountTitle'),
}

# Rows that the notes of the table sections declare equal to another row whose text is gathered.
_SAME = 'the table notes name it as giving the same text as '
for _key, _text, _other in [
    ('common.remark', '备注', '`deposit.common.remark` (the shared words of `common` and their namesakes)'),
    ('finance.handover.printSentToPrinter', '已发送打印指令，请查看打印机打印结果', '`finance.daily.printSentToPrinter`'),
    ('finance.paymentReconciliation.overview.tips.balance.prefix', '「余额消费」客户使用余额消费的金额',
     '`…tips.qrBalance.prefix` ("give one text")'),
    ('finance.paymentReconciliation.overview.tips.qrBalance.prefix', '「余额消费」客户使用余额消费的金额',
     '`…tips.balance.prefix` ("give one text")'),
    ('finance.handover.businessOverview.cards.validOrders.tips', '支付完成的订单合计（剔除整单退款订单）',
     '`finance.timespan.overview.cards.validOrders.tips`'),
    ('goods.storeGoods.mainTabs.normal', '商品管理', '`goods.main.title`'),
    ('order.continueRefundDialog.complete', '退款完成', '`order.completeRefundDialog.title`'),
    ('goods.storeGoods.basicEditor.placeholders.selectWeightUnit', '请选择', 'the other `select*` placeholders'),
    ('goods.storeGoods.basicEditor.placeholders.selectFreightTemplate', '请选择', 'the other `select*` placeholders'),
    ('goods.storeGoods.basicEditor.placeholders.selectBookingRule', '请选择', 'the other `select*` placeholders'),
    ('goods.storeGoods.specSelector.create', '新建', 'the four `create` rows of the selectors'),
    ('goods.storeGoods.attrSelector.create', '新建', 'the four `create` rows of the selectors'),
    ('goods.storeGoods.ingredientSelector.create', '新建', 'the four `create` rows of the selectors'),
    ('orderCalling.menu.pendingAccept', '待接单', '`orderCalling.status` ("待接单")'),
    ('orderCalling.status.pendingAccept', '待接单', '`orderCalling.menu` ("待接单")'),
    ('orderCalling.menu.making', '制作中', '`orderCalling.status` ("制作中")'),
    ('orderCalling.status.making', '制作中', '`orderCalling.menu` ("制作中")'),
    ('orderCalling.menu.pendingPickup', '待取餐', '`orderCalling.status` ("待取餐")'),
    ('orderCalling.status.pendingPickup', '待取餐', '`orderCalling.menu` ("待取餐")'),
    ('orderCalling.menu.completed', '已完成', '`orderCalling.status` ("已完成")'),
    ('orderCalling.status.completed', '已完成', '`orderCalling.menu` ("已完成")'),
    ('settings.printer.selectors.goodsCategory.status', '状态', '`settings.printer.config.areaCodeSelector.status`'),
    ('settings.printer.selectors.goodsCategory.enabled', '启用', '`settings.printer.config.areaCodeSelector.enabled`'),
    ('settings.printer.selectors.goodsCategory.disabled', '禁用', '`settings.printer.config.areaCodeSelector.disabled`'),
]:
    CHOICES[_key] = (_text, _SAME + _other)

# The QR pay dialog's table of pay types gives the switch buttons' labels in a column of their own.
for _key, _text in [('settlement.payDialog.switchToWechat', '微信支付'),
                    ('settlement.payDialog.switchToAlipay', '支付宝支付'),
                    ('settlement.payDialog.switchToUnionpay', '云闪付支付')]:
    CHOICES[_key] = (_text, 'switch button label column of the QR pay types table')
