-- Demo and test database for PostgreSQL, schema dbo. Names are unquoted, so the server keeps
-- them in lower case and the views' upper-case names reach them. Char columns sort by code
-- point, as on SQLite; datetimes are wall-clock timestamps without a time zone.

CREATE SCHEMA dbo;

CREATE TABLE dbo.TIPO_RESPONSABILIDADE (
    COD_RESPONS integer NOT NULL PRIMARY KEY,
    DSC_RESPONS char(40) COLLATE "C"
);

CREATE TABLE dbo.RESPONSABILIDADE (
    COD_RESPONS integer NOT NULL,
    NUM_MATR_SERVIDOR char(8) COLLATE "C" NOT NULL,
    COD_ORG char(12) COLLATE "C" NOT NULL,
    NOM_SUB_UNID char(30) COLLATE "C",
    tipo_perfil char(1) COLLATE "C",
    DAT_NOMEA timestamp(0) without time zone NOT NULL,
    ATO_NOMEA char(20) COLLATE "C",
    DAT_PUBLIC_NOMEA timestamp(0) without time zone,
    DAT_EXONERA timestamp(0) without time zone,
    DAT_PUBLIC_EXONERA timestamp(0) without time zone,
    NUM_PROC_PREST_CONTA char(30) COLLATE "C",
    DAT_PREST_CONTA timestamp(0) without time zone,
    DAT_APROV_TCE timestamp(0) without time zone,
    NUM_PROC_TCE char(10) COLLATE "C",
    data_comunicacao_tce timestamp(0) without time zone,
    PRIMARY KEY (COD_RESPONS, NUM_MATR_SERVIDOR, COD_ORG, DAT_NOMEA)
);

CREATE TABLE dbo.VW_SERVD (
    NUM_MATR_SERVIDOR char(8) COLLATE "C" NOT NULL PRIMARY KEY,
    NOM_RESUM_SERVIDOR char(40) COLLATE "C",
    FLG_ATIVD_SERVIDOR char(1) COLLATE "C",
    DAT_INICIO_INATIV_SERVIDOR timestamp(0) without time zone,
    COD_CARGO integer,
    COD_ORG_LOTACAO char(12) COLLATE "C",
    DSC_AREA char(40) COLLATE "C",
    DSC_ESPECD char(40) COLLATE "C",
    DAT_PORT_NOMEA_SERVIDOR timestamp(0) without time zone,
    DAT_DOVAL_NOMEA_SERVIDOR timestamp(0) without time zone,
    NUM_CPF_PESSOA char(11) COLLATE "C",
    NUM_IDENT_PESSOA char(15) COLLATE "C",
    SIG_ORG_IDENT_PESSOA char(7) COLLATE "C",
    DAT_EMIS_IDENT_PESSOA timestamp(0) without time zone,
    COD_UF_EMIS_IDENT integer,
    NUM_TITUL_ELEIT char(13) COLLATE "C",
    NUM_ZONA_ELEIT char(3) COLLATE "C",
    NUM_SECAO_ELEIT char(4) COLLATE "C",
    DAT_NASC_PESSOA timestamp(0) without time zone,
    COD_UF_NATURLID integer,
    NOM_PAI_PESSOA char(40) COLLATE "C",
    NOM_MAE_PESSOA char(40) COLLATE "C",
    TXT_END_PESSOA char(60) COLLATE "C",
    NOM_BAIRRO_END_PESSOA char(40) COLLATE "C",
    COD_MUNIC integer,
    COD_UF_END_PESSOA integer,
    NUM_CEP_END_PESSOA integer,
    COD_DDD_PESSOA char(4) COLLATE "C",
    NUM_TEL_PESSOA char(8) COLLATE "C",
    dsc_email_pessoa char(25) COLLATE "C"
);

CREATE TABLE dbo.VW_HISOCUCC (
    NUM_MATR_OCUP char(8) COLLATE "C" NOT NULL,
    COD_SEQ_CARGO_CC_FG integer NOT NULL,
    DAT_NOMEA_CARGO_CC_FG timestamp(0) without time zone NOT NULL,
    DAT_EXONERA_CARGO_CC_FG timestamp(0) without time zone,
    dat_doval_nomea_cc_fg timestamp(0) without time zone,
    num_port_nomea_cargo_cc_fg char(20) COLLATE "C",
    num_port_exonera_cargo_cc_fg char(20) COLLATE "C"
);

CREATE TABLE dbo.VW_MUNICIPIO (
    COD_MUNIC integer NOT NULL,
    COD_UF integer NOT NULL,
    NOM_MUNIC char(35) COLLATE "C",
    PRIMARY KEY (COD_MUNIC, COD_UF)
);

CREATE TABLE dbo.VW_HISTORICO_IRPF (
    NUM_MATR_SERVIDOR char(8) COLLATE "C" NOT NULL,
    ANO_IRPF integer NOT NULL,
    FLG_APRESENT_IRPF char(1) COLLATE "C"
);

-- The host's own tables behind the drop-down lookups.

CREATE TABLE dbo.ORGAO (
    COD_ORG char(12) COLLATE "C" NOT NULL PRIMARY KEY,
    SIG_ORG char(15) COLLATE "C",
    NOM_ORG char(60) COLLATE "C",
    C_SIG_NOM_ORG char(80) COLLATE "C",
    C_COD_SIG_NOM_ORG char(96) COLLATE "C"
);

CREATE TABLE dbo.CARGO (
    COD_CARGO integer NOT NULL PRIMARY KEY,
    NOM_COMPL_CARGO char(60) COLLATE "C"
);

CREATE TABLE dbo.UF (
    COD_UF integer NOT NULL PRIMARY KEY,
    SIG_UF char(2) COLLATE "C",
    NOM_UF char(30) COLLATE "C"
);

CREATE TABLE dbo.VW_CARGCCFG (
    COD_SEQ_CARGO_CC_FG integer NOT NULL PRIMARY KEY,
    DSC_CARGO_CC_FG char(60) COLLATE "C"
);

-- The host's record of where each accountability process went, read by the window
-- w_con_carga_atual_proc: one row per movement of a process. A process is named by the parts
-- of its number as the host splits RESPONSABILIDADE.NUM_PROC_PREST_CONTA
-- (u_carga_atual_processo):
--   COD_ORG_PROC      organisation part of the number ("QAVI"), empty when it has none
--   ANO_PROC          year of the number
--   NUM_PROC          sequential number
--   SEQ_MOVIMENTACAO  1 for the first movement of the process, then 2, 3, ...; the highest is
--                     where the process is now
--   DAT_MOVIMENTACAO  date and time the process arrived in the unit
--   COD_ORG           the unit it went to (ORGAO.COD_ORG: its acronym and name)
--   DSC_DESPACHO      the dispatch that sent it there
-- Its key, the process and the sequence, is the unique index UX_MOVIMENTACAO_PROCESSO.

CREATE TABLE dbo.MOVIMENTACAO_PROCESSO (
    COD_ORG_PROC char(4) COLLATE "C" NOT NULL,
    ANO_PROC smallint NOT NULL,
    NUM_PROC integer NOT NULL,
    SEQ_MOVIMENTACAO integer NOT NULL,
    DAT_MOVIMENTACAO timestamp(0) without time zone NOT NULL,
    COD_ORG char(12) COLLATE "C" NOT NULL,
    DSC_DESPACHO char(80) COLLATE "C"
);
