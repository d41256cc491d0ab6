-- Grid layouts of the partner balances ("skcashcount" receivables, "fkcashcount" payables) and of
-- the account report ("raccount" summary, "accountdetail" ledger). Amounts are money columns; the
-- ledger's running balance is not summed.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'custname', '往来单位', 1, 0, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'qcmon', '期初应收', 1, 1, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'qcpay', '期初收款', 1, 2, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'bqmon', '本期应收', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'bqpay', '本期收款', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'qmmon', '期末应收', 1, 5, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'qmpay', '期末收款', 1, 6, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('skcashcount', 'wpay', '应收余额', 1, 7, 100, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'custname', '往来单位', 1, 0, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'qcmon', '期初应付', 1, 1, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'qcpay', '期初付款', 1, 2, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'bqmon', '本期应付', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'bqpay', '本期付款', 1, 4, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'qmmon', '期末应付', 1, 5, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'qmpay', '期末付款', 1, 6, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('fkcashcount', 'wpay', '应付余额', 1, 7, 100, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('raccount', 'name', '账户名称', 1, 0, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('raccount', 'startmon', '期初余额', 1, 1, 110, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('raccount', 'inmon', '本期收入', 1, 2, 110, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('raccount', 'outmon', '本期支出', 1, 3, 110, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('raccount', 'endmon', '期末余额', 1, 4, 110, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'adddate', '日期', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'billtype', '类型', 1, 1, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'inmon', '收入', 1, 2, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'outmon', '支出', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'remain', '余额', 1, 4, 110, 0, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'account', '账户', 1, 5, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'cashtype', '支付方式', 1, 6, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'memo', '备注', 1, 7, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('accountdetail', 'user', '经办人', 1, 8, 70, 0, 0, 1, 0);
