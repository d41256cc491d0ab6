-- Grid layout of the lookup lists (units, departments, depots, employees, payment methods,
-- income and expense items, zones).
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('type', 'code', '编号', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('type', 'name', '名称', 1, 1, 180, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('type', 'note', '备注', 1, 2, 280, 0, 0, 1, 0);
