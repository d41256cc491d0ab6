-- Grid layouts of the partner list ("cust") and the account list ("account").
-- Every column a user may want is listed; the rarely used ones start hidden (the column chooser
-- shows them). Opening amounts are money columns: hidden from users without the money right.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'custcode', '单位编码', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'custname', '单位名称', 1, 1, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'py', '拼音简码', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'custtype', '单位类别', 1, 3, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'zone', '所在地区', 1, 4, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'contact', '联系人', 1, 5, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'tel', '办公电话', 1, 6, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'mobile', '移动电话', 1, 7, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'fax', '传真', 1, 8, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'address', '通讯地址', 1, 9, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'carriageaddress', '发货地址', 0, 10, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'zip', '邮政编码', 0, 11, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'fr', '法人代表', 0, 12, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'website', '网址', 0, 13, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'email', '电子信箱', 0, 14, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'bankname', '开户银行', 0, 15, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'accountname', '开户名称', 0, 16, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'account', '银行账号', 0, 17, 140, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'taxcode', '纳税号', 0, 18, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'companycode', '企业代码', 0, 19, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'startmoneys', '期初应收款', 1, 20, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'startmoneyf', '期初应付款', 1, 21, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'maker', '创建人', 0, 22, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'editor', '修改人', 0, 23, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('cust', 'memo', '备注', 1, 24, 150, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('account', 'name', '账户名称', 1, 0, 140, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('account', 'account', '账号', 1, 1, 200, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('account', 'bankname', '开户行', 1, 2, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('account', 'startmoney', '期初余额', 1, 3, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('account', 'memo', '备注', 1, 4, 200, 0, 0, 1, 0);
