-- Grid layouts of the receipt and payment window ("pay"), the adjustment list ("cost") and the
-- receipts-and-payments list ("cash"). Amounts are money columns, summed in the footer; in the
-- receipt window only the amounts settled, the discount and the line remark can be edited.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'relationbill', '单据编号', 1, 0, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'adddate', '单据日期', 1, 1, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'type', '单据类型', 1, 2, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'paytype', '方向', 0, 3, 40, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'tmon', '单据金额', 1, 4, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'paied', '已结金额', 1, 5, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'free', '已优惠', 1, 6, 80, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'nopay', '未结金额', 1, 7, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'paymoney', '本次结算', 1, 8, 90, 1, 3, 0, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'freemoney', '本次优惠', 1, 9, 80, 1, 3, 0, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('pay', 'detailmemo', '备注', 1, 10, 160, 0, 0, 0, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'billcode', '单号', 1, 0, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'adddate', '制单日期', 1, 1, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'custname', '往来单位', 1, 2, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'skcost', '应收调整', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'fkcost', '应付调整', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'user', '经办人', 1, 5, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cost', 'memo', '备注', 1, 6, 200, 0, 0, 1, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'billcode', '单号', 1, 0, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'adddate', '日期', 1, 1, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'billtype', '类型', 1, 2, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'custname', '往来单位', 1, 3, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'tmon', '金额', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'account', '账户', 1, 5, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'cashtype', '支付方式', 1, 6, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'user', '经办人', 1, 7, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'maker', '制单人', 1, 8, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cash', 'memo', '备注', 1, 9, 180, 0, 0, 1, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'cashcode', '单号', 1, 0, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'oldbill', '原始单号', 1, 1, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'adddate', '制单日期', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'billtype', '类型', 1, 3, 60, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'custname', '往来单位', 1, 4, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'money', '金额', 1, 5, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'user', '经办人', 1, 6, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('invoice', 'memo', '备注', 1, 7, 200, 0, 0, 1, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'cashcode', '单号', 1, 0, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'oldbill', '原始单号', 1, 1, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'adddate', '制单日期', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'othercashtype', '类型', 1, 3, 60, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'othercashname', '项目名称', 1, 4, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'account', '账户', 1, 5, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'cashtype', '支付方式', 1, 6, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'tmon', '金额', 1, 7, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'user', '经办人', 1, 8, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('othercash', 'memo', '备注', 1, 9, 180, 0, 0, 1, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'custname', '往来单位', 1, 0, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'qcmon', '期初付款', 1, 1, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'qcpay', '期初收票', 1, 2, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'bqmon', '本期付款', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'bqpay', '本期收票', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'qmmon', '期末付款', 1, 5, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'qmpay', '期末收票', 1, 6, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('spinvoicecount', 'wpay', '未收票金额', 1, 7, 100, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'custname', '往来单位', 1, 0, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'qcmon', '期初收款', 1, 1, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'qcpay', '期初开票', 1, 2, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'bqmon', '本期收款', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'bqpay', '本期开票', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'qmmon', '期末收款', 1, 5, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'qmpay', '期末开票', 1, 6, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('kpinvoicecount', 'wpay', '未开票金额', 1, 7, 100, 1, 3, 1, 1);
