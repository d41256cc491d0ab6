-- Schema of a new database, SQLite dialect.
-- Kept in step with schema_postgresql.sql: same tables, columns, indexes and views, same results.
-- Rows refer to each other by natural text keys (goods code, partner name, depot name, bill number);
-- no foreign keys. Money is REAL holding values rounded to 4 places, quantities REAL, business dates ISO text (yyyy-MM-dd).
-- Reserved words are double-quoted; identifiers are lower case.
-- Every column that names a master record (goods, partner, depot, employee, account, list entry)
-- is indexed: deleting a record first asks, by these indexes, whether anything still names it.

-- ---------------------------------------------------------------- business documents

create table tBill (
    id integer primary key autoincrement,
    billcode text,
    adddate text,
    custname text,
    depotname text,
    maker text,
    "user" text,
    "memo" text,
    billtype text,
    "sign" integer default 0,
    relationbill text,
    "check" integer default 0
);
create unique index ux_tbill_billcode on tBill (billcode);
create index ix_tbill_billtype on tBill (billtype);
create index ix_tbill_adddate on tBill (adddate);
create index ix_tbill_custname on tBill (custname);
create index ix_tbill_depotname on tBill (depotname);
create index ix_tbill_relationbill on tBill (relationbill);
create index ix_tbill_user on tBill ("user");
-- Reports read a kind's bills of a period; the index carries every head column their sums group
-- or filter by, so the heads are read from it alone. Indexes added after the first release are
-- written "if not exists": opening an older database creates them (Schema::UpgradeDatabase).
create index if not exists ix_tbill_kind_date on tBill (billtype, adddate, billcode, custname, depotname, "user", "check", "sign");
-- Sums per partner over a whole history (balances, the partner views) read the heads in partner
-- order from this index, so they are added up as they come instead of being sorted first.
create index if not exists ix_tbill_partner on tBill (custname, billtype, adddate, billcode);

create table tBillDetail (
    id integer primary key autoincrement,
    billcode text,
    goodscode text,
    price real,
    "number" real,
    discount real,
    "money" real,
    smallnumber real,
    bignumber real,
    detailnote text,
    inprice real,
    depotnum real,
    -- The head of the line's bill, copied by the triggers below and never written by the program:
    -- report sums over years of lines read the line table alone, in kind-then-goods or
    -- kind-then-partner order, without joining and sorting the heads.
    btype text,
    bdate text,
    bcust text,
    bdepot text,
    buser text,
    bsign integer
);
create index ix_tbilldetail_billcode on tBillDetail (billcode);
create index ix_tbilldetail_goodscode on tBillDetail (goodscode);
-- The lines of one goods in one bill (order fulfilment) and, read from the index alone, the
-- quantities and amounts report sums add up per bill.
create index if not exists ix_tbilldetail_bill_sums on tBillDetail (billcode, goodscode, "number", "money");
-- Sums per goods and per partner of a kind, read from these indexes alone in the order
-- they are grouped by. The date stands behind the amounts on purpose: a period is then a condition
-- checked in the index, never a reason to skip through it goods by goods and sort what it finds.
create index if not exists ix_tbilldetail_kind_goods
    on tBillDetail (btype, goodscode, "number", "money", bdate, bsign, bdepot, price, inprice, billcode);
create index if not exists ix_tbilldetail_kind_cust on tBillDetail (btype, bcust, "number", "money", bdate);

-- A line takes its bill's head when it is written without it or moved to another bill; a head
-- passes its changes on to its lines. The audit flag is not copied (an audit writes the head
-- alone): sums of audited lines leave out the lines of the few bills not audited, by number.
create trigger if not exists tr_tbilldetail_head_insert after insert on tBillDetail when new.btype is null
begin
    update tBillDetail set (btype, bdate, bcust, bdepot, buser, bsign) =
        (select b.billtype, b.adddate, b.custname, b.depotname, b."user", b."sign"
         from tBill b where b.billcode = new.billcode)
    where id = new.id;
end;
create trigger if not exists tr_tbilldetail_head_move after update of billcode on tBillDetail
begin
    update tBillDetail set (btype, bdate, bcust, bdepot, buser, bsign) =
        (select b.billtype, b.adddate, b.custname, b.depotname, b."user", b."sign"
         from tBill b where b.billcode = new.billcode)
    where id = new.id;
end;
create trigger if not exists tr_tbill_lines_insert after insert on tBill
begin
    update tBillDetail set btype = new.billtype, bdate = new.adddate, bcust = new.custname,
        bdepot = new.depotname, buser = new."user", bsign = new."sign"
    where billcode = new.billcode;
end;
create trigger if not exists tr_tbill_lines_update
after update of billcode, billtype, adddate, custname, depotname, "user", "sign" on tBill
when new.billcode is not old.billcode or new.billtype is not old.billtype or new.adddate is not old.adddate
    or new.custname is not old.custname or new.depotname is not old.depotname or new."user" is not old."user"
    or new."sign" is not old."sign"
begin
    update tBillDetail set btype = new.billtype, bdate = new.adddate, bcust = new.custname,
        bdepot = new.depotname, buser = new."user", bsign = new."sign"
    where billcode = new.billcode;
end;

create table tProductDetail (
    id integer primary key autoincrement,
    billcode text,
    productcode text,
    goodscode text,
    price real,
    "number" real,
    discount real,
    detailnote text,
    inprice real,
    depotname text,
    basenumber real,
    depotnum real
);
create index ix_tproductdetail_billcode on tProductDetail (billcode);
create index ix_tproductdetail_goodscode on tProductDetail (goodscode);
create index ix_tproductdetail_productcode on tProductDetail (productcode);
create index ix_tproductdetail_depotname on tProductDetail (depotname);
-- The materials a production bill consumed, summed per goods from the index alone.
create index if not exists ix_tproductdetail_bill_sums on tProductDetail (billcode, goodscode, "number", price, productcode);

create table tPriceMaster (
    billcode text,
    adddate text,
    depotname text,
    billtype text,
    maker text,
    username text,
    "memo" text
);
create unique index ux_tpricemaster_billcode on tPriceMaster (billcode);
create index ix_tpricemaster_depotname on tPriceMaster (depotname);
create index ix_tpricemaster_username on tPriceMaster (username);

create table tPriceDetail (
    id integer primary key autoincrement,
    billcode text,
    goodscode text,
    newprice real,
    detailnote text
);
create index ix_tpricedetail_billcode on tPriceDetail (billcode);
create index ix_tpricedetail_goodscode on tPriceDetail (goodscode);

create table tPay (
    billcode text,
    adddate text,
    custname text,
    account text,
    cashtype text,
    "memo" text,
    "user" text,
    maker text,
    "sign" integer
);
create unique index ux_tpay_billcode on tPay (billcode);
create index ix_tpay_custname on tPay (custname);
create index ix_tpay_adddate on tPay (adddate);
create index ix_tpay_account on tPay (account);
create index ix_tpay_user on tPay ("user");
create index ix_tpay_cashtype on tPay (cashtype);

-- paymoney and freemoney are amounts of money, stored rounded to 4 places like every other money column.
create table tPayDetail (
    billcode text,
    relationbill text,
    paymoney real default 0,
    freemoney real default 0,
    detailmemo text
);
create index ix_tpaydetail_billcode on tPayDetail (billcode);
create index ix_tpaydetail_relationbill on tPayDetail (relationbill);
-- Partner balances sum what each partner's receipts or payments settled over their whole history:
-- read in partner order from the heads' index and the lines' amounts from the lines' index alone.
create index if not exists ix_tpay_partner on tPay (custname, billcode, adddate);
create index if not exists ix_tpaydetail_sums on tPayDetail (billcode, paymoney, freemoney);

create table tCost (
    billcode text,
    adddate text,
    custname text,
    skcost real default 0,
    fkcost real default 0,
    "user" text,
    "memo" text
);
create unique index ux_tcost_billcode on tCost (billcode);
create index ix_tcost_custname on tCost (custname);
create index ix_tcost_user on tCost ("user");

create table tInvoice (
    cashcode text,
    oldbill text,
    adddate text,
    billtype text,
    custname text,
    "money" real,
    "user" text,
    "memo" text
);
create unique index ux_tinvoice_cashcode on tInvoice (cashcode);
create index ix_tinvoice_custname on tInvoice (custname);
create index ix_tinvoice_adddate on tInvoice (adddate);
create index ix_tinvoice_user on tInvoice ("user");

create table tOtherCash (
    cashcode text,
    oldbill text,
    adddate text,
    othercashname text,
    othercashtype text,
    account text,
    cashtype text,
    "money" real,
    "user" text,
    "memo" text,
    "sign" integer
);
create unique index ux_tothercash_cashcode on tOtherCash (cashcode);
create index ix_tothercash_adddate on tOtherCash (adddate);
create index ix_tothercash_account on tOtherCash (account);
create index ix_tothercash_user on tOtherCash ("user");
create index ix_tothercash_cashtype on tOtherCash (cashtype);
create index ix_tothercash_othercashname on tOtherCash (othercashname);

create table tMemoryPrice (
    billtype text,
    custname text,
    goodscode text,
    price real
);
create unique index ux_tmemoryprice_key on tMemoryPrice (billtype, custname, goodscode);

-- ---------------------------------------------------------------- stock

create table tDepot (
    depotname text,
    goodscode text,
    qty real default 0,
    price real default 0
);
create unique index ux_tdepot_depot_goods on tDepot (depotname, goodscode);
create index ix_tdepot_goodscode on tDepot (goodscode);

-- Stock changes are applied by the program inside the audit transaction on both databases,
-- so there is no trigger on this journal. id is the order in which the movements were applied to
-- tDepot, so replaying the journal in id order rebuilds it.
create table tInOut (
    id integer primary key autoincrement,
    billcode text,
    goodscode text,
    qty real,
    price real,
    inprice real,
    depotname text,
    flag integer
);
create index ix_tinout_billcode on tInOut (billcode);
create index ix_tinout_goods_depot on tInOut (goodscode, depotname);
create index ix_tinout_depotname on tInOut (depotname);

-- Opening stock from the spreadsheet import: quantity in qty, unit cost in price (as in tDepot).
create table tStart (
    id integer primary key autoincrement,
    goodscode text,
    depotname text,
    qty real,
    price real
);
create index ix_tstart_goodscode on tStart (goodscode);
create index ix_tstart_depotname on tStart (depotname);

-- ---------------------------------------------------------------- master data

create table tGoods (
    id integer primary key autoincrement,
    goodscode text,
    goodsname text,
    goodsunit text,
    barcode text,
    units text,
    bigunits text,
    conversion real,
    py text,
    goodstype text,
    typecode text,
    goodscategory text,
    depotup real,
    depotdown real,
    inprice real,
    outprice real,
    inpricelimit real,
    outpricelimit real,
    price1 real,
    price2 real,
    "memo" text,
    maker text,
    editor text
);
create unique index ux_tgoods_goodscode on tGoods (goodscode);
create index ix_tgoods_barcode on tGoods (barcode);
create index ix_tgoods_typecode on tGoods (typecode);
create index ix_tgoods_goodsname on tGoods (goodsname);
create index ix_tgoods_units on tGoods (units);
create index ix_tgoods_bigunits on tGoods (bigunits);

create table tCustom (
    id integer primary key autoincrement,
    custcode text,
    custname text,
    zone text,
    py text,
    custtype text,
    typecode text,
    zip text,
    fr text,
    tel text,
    mobile text,
    fax text,
    contact text,
    website text,
    email text,
    address text,
    carriageaddress text,
    accountname text,
    companycode text,
    bankname text,
    account text,
    taxcode text,
    "memo" text,
    startmoneys real default 0,
    startmoneyf real default 0,
    maker text,
    editor text
);
create unique index ux_tcustom_custcode on tCustom (custcode);
create index ix_tcustom_custname on tCustom (custname);
create index ix_tcustom_typecode on tCustom (typecode);
create index ix_tcustom_zone on tCustom (zone);

create table tType (
    id integer primary key autoincrement,
    "type" text,
    code text,
    "name" text,
    note text
);
create unique index ux_ttype_type_code on tType ("type", code);
create index ix_ttype_name on tType ("name");

create table tTree (
    "type" text,
    code text,
    "name" text
);
create unique index ux_ttree_type_code on tTree ("type", code);

-- Account names may repeat, so an account row is told apart by id.
create table tAccount (
    id integer primary key autoincrement,
    "name" text,
    account text,
    bankname text,
    startmoney real default 0,
    "memo" text
);
create index ix_taccount_name on tAccount ("name");

create table tBOM (
    id integer primary key autoincrement,
    goodscode text,
    goodsname text,
    goodsunit text,
    units text
);
create index ix_tbom_goodscode on tBOM (goodscode);

create table tBOMDetail (
    id integer primary key autoincrement,
    productcode text,
    goodscode text,
    "number" real,
    depotname text
);
-- One row a material of a product; also the look-up of a product's materials.
create unique index ux_tbomdetail_product_goods on tBOMDetail (productcode, goodscode);
create index ix_tbomdetail_goodscode on tBOMDetail (goodscode);
create index ix_tbomdetail_depotname on tBOMDetail (depotname);

-- ---------------------------------------------------------------- administration and settings

-- password holds a salted hash, hence wider than a typed password.
create table tUser (
    id integer primary key autoincrement,
    username text,
    "password" text,
    status text,
    authority text,
    "type" text,
    "memo" text,
    team text
);
create index ix_tuser_username on tUser (username);

create table tAuthority (
    code text,
    "name" text,
    authority text
);
create index ix_tauthority_code on tAuthority (code);

create table tSoftInfo (
    softname text,
    version text,
    dbversion text,
    dotprice integer default 0,
    dotnumber integer default 0,
    dotmoney integer default 0,
    goodscodecheck integer default 0,
    custcodecheck integer default 0,
    goodscode text,
    custcode text,
    defaultmeterialdepot text,
    defaultdepot text,
    defaultdepart text,
    defaultsupply text,
    defaultcust text,
    fuchuku integer default 0,
    memoryprice integer default 0,
    bigunit integer default 0
);

create table tCompany (
    id integer primary key autoincrement,
    company text,
    contact text,
    address text,
    zip text,
    fax text,
    tel text,
    email text
);

create table tBillType (
    "name" text,
    caption text,
    logo text,
    "sign" integer default 0,
    custname text,
    custtable text,
    custfield text,
    custtype text,
    selectcust text,
    relationbilltype text,
    showcategory text,
    showdepot integer default 0,
    defaultprice text,
    actionname text,
    checkaction text,
    uncheckaction text
);
create index ix_tbilltype_name on tBillType ("name");

create table tFieldShow (
    tablename text,
    field text,
    "name" text,
    show integer default 1,
    showid integer default 0,
    width integer,
    sumfield integer default 0,
    dotsize integer default 0,
    readonly integer default 0,
    showmoney integer default 0
);
create index ix_tfieldshow_tablename on tFieldShow (tablename);

create table tImport (
    id integer primary key autoincrement, -- the order the import window shows the rows in
    tablename text,
    fieldname text,
    s_field text,
    f_field text,
    need integer default 0
);
create index ix_timport_tablename on tImport (tablename);

-- ---------------------------------------------------------------- working tables
-- Not used by the program (the live views below serve instead); kept so that the
-- database carries every table it is known to have.

create table tTempAllPayBill (
    billcode text,
    adddate text,
    custname text,
    tmon real,
    billtype text,
    paiedmoney real,
    flag integer,
    payflag integer
);

create table tTempCash (
    id integer primary key autoincrement,
    cashcode text,
    adddate text,
    billtype text,
    "money" real,
    account text,
    cashtype text,
    "memo" text,
    "user" text,
    "sign" integer
);

-- ---------------------------------------------------------------- views

-- One row per receipt or payment document; money is the sum of its lines.
create view tCash as
select p.billcode as cashcode,
       p.billcode,
       p.adddate,
       case when p."sign" = 1 then '收款' else '付款' end as billtype,
       p.custname,
       p.account,
       p.cashtype,
       p."memo",
       p."user",
       p.maker,
       p."sign",
       coalesce((select sum(d.paymoney) from tPayDetail d where d.billcode = p.billcode), 0) as "money"
from tPay p;

-- Goods lines of every bill (audited or not) with the bill header and the goods record;
-- goods deleted since leave their columns empty. money is the stored line amount.
create view vBillDetail as
select d.id,
       b.billcode,
       b.adddate,
       b.custname,
       b.depotname,
       b.billtype,
       b."sign",
       b."check",
       b."user",
       b.maker,
       b."memo",
       b.relationbill,
       d.goodscode,
       g.goodsname,
       g.goodsunit,
       g.units,
       g.bigunits,
       g.conversion,
       g.barcode,
       g.py,
       g.goodstype,
       g.typecode,
       g.goodscategory,
       d.price,
       d."number",
       d.discount,
       d."money",
       d.inprice,
       d.smallnumber,
       d.bignumber,
       d.detailnote,
       d.depotnum
from tBill b
join tBillDetail d on d.billcode = b.billcode
left join tGoods g on g.goodscode = d.goodscode;

-- Stock movements of AUDITED bills only, because tDepot changes only at audit and the two must
-- agree: sum(number * sign) is the quantity, sum(number * inprice * sign) the value of a goods in
-- a depot. The rows mirror what audit posts to tInOut:
--   goods lines in the bill's depot with the bill's sign (0 for orders: no effect);
--   transfers: each line again in the receiving depot (the bill's custname) with the opposite sign;
--   production: each material line in its own depot (the bill's depot when empty), opposite sign.
-- "check" is kept so that readers can see it; it is always 1 here.
create view vCount as
select b.adddate, b.billcode, b.billtype, b.custname, b."sign", d."number", d.price,
       coalesce(d."money", round(d.price * (d."number" * coalesce(d.discount, 1)), 4)) as "money",
       d.inprice, b.depotname, b."user", b.maker, b."check",
       d.goodscode, g.goodsname, g.goodsunit, g.units
from tBill b
join tBillDetail d on d.billcode = b.billcode
left join tGoods g on g.goodscode = d.goodscode
where b."check" = 1
union all
select b.adddate, b.billcode, b.billtype, b.custname, -b."sign", d."number", d.price,
       coalesce(d."money", round(d.price * (d."number" * coalesce(d.discount, 1)), 4)),
       d.inprice, b.custname, b."user", b.maker, b."check",
       d.goodscode, g.goodsname, g.goodsunit, g.units
from tBill b
join tBillDetail d on d.billcode = b.billcode
left join tGoods g on g.goodscode = d.goodscode
where b."check" = 1 and b.billtype = '仓库调拨'
union all
select b.adddate, b.billcode, b.billtype, b.custname, -b."sign", p."number", p.price,
       round(p.price * (p."number"), 4),
       p.inprice, coalesce(nullif(p.depotname, ''), b.depotname), b."user", b.maker, b."check",
       p.goodscode, g.goodsname, g.goodsunit, g.units
from tBill b
join tProductDetail p on p.billcode = b.billcode
left join tGoods g on g.goodscode = p.goodscode
where b."check" = 1 and b.billtype = '生产加工';

-- Order lines with what bills made from the order (relationbill = the order's number, audited
-- or not) have delivered of the same goods. When an order has several lines of one goods, the
-- delivered quantity fills them in line order and the last line takes any excess.
create view vChooseBill as
select x.id, x.adddate, x.billcode, x.custname, x."memo", x."user", x.maker, x.depotname, x.billtype,
       x.goodscode, x.goodsname, x.goodsunit, x.units, x.bigunits, x.conversion, x.price, x.discount,
       x.tnum,
       case when x.haslater = 1 then min(x.tnum, max(x.delivered - x.earlier, 0))
            else max(x.delivered - x.earlier, 0) end as fnum
from (
    select d.id, b.adddate, b.billcode, b.custname, b."memo", b."user", b.maker, b.depotname, b.billtype,
           d.goodscode, g.goodsname, g.goodsunit, g.units, g.bigunits, g.conversion, d.price, d.discount,
           coalesce(d."number", 0) as tnum,
           coalesce((select sum(f."number") from tBill fb join tBillDetail f on f.billcode = fb.billcode
                     where fb.relationbill = b.billcode and f.goodscode = d.goodscode), 0) as delivered,
           coalesce((select sum(e."number") from tBillDetail e
                     where e.billcode = d.billcode and e.goodscode = d.goodscode and e.id < d.id), 0) as earlier,
           case when exists (select 1 from tBillDetail l
                             where l.billcode = d.billcode and l.goodscode = d.goodscode and l.id > d.id)
                then 1 else 0 end as haslater
    from tBill b
    join tBillDetail d on d.billcode = b.billcode
    left join tGoods g on g.goodscode = d.goodscode
    where b.billtype in ('采购订单', '销售订单')
) x;

-- Material lines of production bills with their header; depotname is the material's depot.
create view vProductDetail as
select p.id, b.adddate, b.billcode, b.billtype, b.custname, b."check", b."user", b.maker,
       coalesce(nullif(p.depotname, ''), b.depotname) as depotname,
       p.productcode, p.goodscode, g.goodsname, g.goodsunit, g.units,
       p."number", p.price, p.discount, p.inprice, p.basenumber, p.detailnote
from tBill b
join tProductDetail p on p.billcode = b.billcode
left join tGoods g on g.goodscode = p.goodscode;

-- Receipt and payment lines with their header.
create view vPayDetail as
select d.billcode, p.adddate, p.maker, p.custname, p.account, p.cashtype, p."memo", p."user",
       d.paymoney, p."sign", d.relationbill, d.freemoney, d.detailmemo
from tPayDetail d
join tPay p on p.billcode = d.billcode;

-- Every movement of money through an account, once:
--   receipts and payments, one row per document (sum of its lines, sign of the document);
--   other income and expense (billtype "收入" or "支出", their own sign);
--   each account's opening balance, when not 0, as an income dated before any business date.
create view vCash as
select p.billcode,
       p.adddate,
       case when p."sign" = 1 then '收款' else '付款' end as billtype,
       round(coalesce((select sum(d.paymoney) from tPayDetail d where d.billcode = p.billcode), 0), 4) as paymoney,
       p.account, p.cashtype, p."memo", p."user", p."sign"
from tPay p
union all
select o.cashcode, o.adddate, o.othercashtype, round(coalesce(o."money", 0), 4),
       o.account, o.cashtype, o."memo", o."user", o."sign"
from tOtherCash o
union all
select null, '1900-01-01', '期初余额', round(a.startmoney, 4),
       a."name", null, a."memo", null, 1
from tAccount a
where coalesce(a.startmoney, 0) <> 0;

-- Open items a partner can settle: bills of the four trade kinds (audited or not), adjustments
-- and opening balances. Amounts are rounded to 4 places so that comparisons settle exactly.
-- paiedmoney sums tPayDetail.paymoney only; written-off amounts are in freemoney. An item is
-- settled when tmon * payflag = paiedmoney + freemoney, i.e. when openmoney is 0.
-- tmon is unsigned: an adjustment whose sum is negative has tmon = |sum| and payflag -1, so its
-- signed amount (tmon * payflag) is the negative sum.
-- Opening balances have no date.
create view vAllPayBill as
select i.billcode, i.adddate, i.custname, i.tmon, i.billtype, i.paiedmoney, i.flag, i.payflag,
       i.freemoney,
       round(i.tmon * i.payflag - i.paiedmoney - i.freemoney, 4) as openmoney
from (
    select a.billcode, a.adddate, a.custname, a.tmon, a.billtype, a.flag, a.payflag,
           round(coalesce((select sum(d.paymoney) from tPayDetail d where d.relationbill = a.billcode), 0), 4)
               as paiedmoney,
           round(coalesce((select sum(d.freemoney) from tPayDetail d where d.relationbill = a.billcode), 0), 4)
               as freemoney
    from (
        select v.billcode, v.adddate, v.custname, round(coalesce(sum(v."money"), 0), 4) as tmon, v.billtype,
               case when v.billtype like '采购%' then -1 else 1 end as flag,
               case when v.billtype like '%退货' then -1 else 1 end as payflag
        from vBillDetail v
        where v.billtype in ('采购入库', '采购退货', '销售出库', '销售退货')
        group by v.billcode, v.adddate, v.custname, v.billtype
        union all
        select c.billcode, c.adddate, c.custname,
               round(abs(coalesce(c.skcost, 0) + coalesce(c.fkcost, 0)), 4),
               case when coalesce(c.skcost, 0) <> 0 then '应收调整' else '应付调整' end,
               case when coalesce(c.skcost, 0) <> 0 then 1 else -1 end,
               case when coalesce(c.skcost, 0) + coalesce(c.fkcost, 0) < 0 then -1 else 1 end
        from tCost c
        union all
        select t.custcode, null, t.custname,
               round(coalesce(t.startmoneyf, 0) + coalesce(t.startmoneys, 0), 4),
               case when coalesce(t.startmoneyf, 0) = 0 then '期初应收' else '期初应付' end,
               case when coalesce(t.startmoneyf, 0) = 0 then 1 else -1 end,
               1
        from tCustom t
    ) a
) i;
