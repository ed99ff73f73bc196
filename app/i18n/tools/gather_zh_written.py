"""Chinese texts that no place of the description gives: written from the English row and the
screen that shows the text, in the shop's usual words."""

# settings.storeInfo.expireTime: the store's expiry date on the store information page.
EXTRA_TEXT = '到期时间'

WRITTEN = {
}
