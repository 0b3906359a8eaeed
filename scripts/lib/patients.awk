# Writes INSERT statements for generated patients of c_paciente.
#
#   awk -f patients.awk -v count=N [-v seed=S] [-v batch=B] [-v named=1]
#
# The output depends only on the variables: the generator is its own, not
# awk's, so that gawk and mawk agree. named=1 starts with the hand-picked
# patients of the demo data. Text is UTF-8: load it as utf8mb4.

function rnd(n) {
    # Park-Miller: exact in a double, identical in every awk.
    state = (state * 48271) % 2147483647
    return state % n
}

# Picks one of the |-separated choices; each list is split once.
function pick(list,    parts, n, i) {
    if (!(list in choices)) {
        n = split(list, parts, "|")
        for (i = 1; i <= n; i++)
            choice[list, i] = parts[i]
        choices[list] = n
    }
    return choice[list, rnd(choices[list]) + 1]
}

function sq(text) {
    gsub(/'/, "''", text)
    return "'" text "'"
}

function orNull(text) {
    return text == "" ? "NULL" : sq(text)
}

function digits(n,    s, k) {
    s = ""
    for (; n > 0; n -= k) {
        k = n > 8 ? 8 : n
        s = s pad(rnd(10 ^ k), k)
    }
    return s
}

function pad(n, width,    s) {
    s = n ""
    while (length(s) < width)
        s = "0" s
    return s
}

function cpf(    d, i, sum, c1, c2, x) {
    x = digits(9)
    for (i = 1; i <= 9; i++)
        d[i] = substr(x, i, 1) + 0
    sum = 0
    for (i = 1; i <= 9; i++)
        sum += d[i] * (11 - i)
    c1 = (sum * 10) % 11 % 10
    sum = 0
    for (i = 1; i <= 9; i++)
        sum += d[i] * (12 - i)
    sum += c1 * 2
    c2 = (sum * 10) % 11 % 10
    return d[1] d[2] d[3] "." d[4] d[5] d[6] "." d[7] d[8] d[9] "-" c1 c2
}

function date(from, to,    y, m, days) {
    y = from + rnd(to - from + 1)
    m = rnd(12) + 1
    days = (m == 2) ? ((y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28) \
         : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31
    return y "-" pad(m, 2) "-" pad(rnd(days) + 1, 2)
}

function ascii(text,    word) {
    if (text in asciiOf)
        return asciiOf[text]
    word = text
    text = tolower(text)
    gsub(/á|à|ã|â|Á|Â|Ã/, "a", text)
    gsub(/é|ê|É|Ê/, "e", text)
    gsub(/í|Í/, "i", text)
    gsub(/ó|ô|õ|Ó|Ô/, "o", text)
    gsub(/ú|ü|Ú/, "u", text)
    gsub(/ç|Ç/, "c", text)
    gsub(/[^a-z]/, "", text)
    asciiOf[word] = text
    return text
}

function surname() {
    if (rnd(5) == 0)
        return pick("da Silva|dos Santos|de Oliveira|de Souza|da Conceição|de Jesus|dos Reis|da Costa|de Almeida|da Cruz")
    return pick(surnames)
}

function fullName(female,    name) {
    name = female ? pick(women) : pick(men)
    if (rnd(4) == 0)
        name = name " " (female ? pick(women) : pick(men))
    name = name " " surname()
    if (rnd(3) > 0)
        name = name " " surname()
    return name
}

function firstWord(name,    parts) {
    split(name, parts, " ")
    return parts[1]
}

function lastWord(name,    parts, n) {
    n = split(name, parts, " ")
    return parts[n]
}

# One patient as a VALUES tuple, address in Minas Gerais unless told otherwise.
# Each draw is its own statement: awks differ in the order in which they
# evaluate the parts of one expression.
function patient(name, female, place,    f, birthplace, city, uf, district, street, cep, email) {
    if (place == "") {
        place = rnd(100)
        place = place < 45 ? "Contagem" : place < 80 ? "Belo Horizonte" : place < 95 ? "Betim" : "other"
    }
    uf = "MG"
    if (place == "Contagem") {
        city = "Contagem"
        district = pick("Eldorado|Industrial|Riacho das Pedras|Água Branca|Inconfidentes|Ressaca|Nacional|Petrolândia|Jardim Riacho|Novo Eldorado|Alvorada|Amazonas")
        street = pick("Avenida João César de Oliveira|Rua Rio Comprido|Avenida José Faria da Rocha|Rua Jequitibá|Rua Itaú|Rua Ouro Preto|Avenida Portugal|Rua Guanabara|Rua Dom Pedro II")
        cep = 32000000 + rnd(400000)
    } else if (place == "Belo Horizonte") {
        city = "Belo Horizonte"
        district = pick("Savassi|Funcionários|Barreiro|Pampulha|Venda Nova|Santa Efigênia|Padre Eustáquio|Gutierrez|Sion|Lagoinha|Carlos Prates|Santa Tereza")
        street = pick("Rua Padre Eustáquio|Avenida Amazonas|Rua dos Guajajaras|Avenida Afonso Pena|Rua Curitiba|Rua Pernambuco|Avenida do Contorno|Rua Itapecerica|Rua Conselheiro Lafaiete")
        cep = 30000000 + rnd(2000000)
    } else if (place == "Betim") {
        city = "Betim"
        district = pick("Centro|Angola|Jardim Teresópolis|Citrolândia|Alterosas|Ingá|Brasiléia|Vianópolis")
        street = pick("Rua do Rosário|Avenida Governador Valadares|Rua Santa Cruz|Rua Professor Osvaldo Franco|Avenida Amazonas")
        cep = 32500000 + rnd(200000)
    } else if (place == "São Paulo") {
        # Its postal codes start with 0, which the integer column drops.
        city = "São Paulo"
        uf = "SP"
        district = "Bela Vista"
        street = "Avenida Paulista"
        cep = 1310100
    } else {
        city = pick("Sete Lagoas|Ibirité|Nova Lima|Ribeirão das Neves|Santa Luzia|Esmeraldas|Igarapé|Sabará")
        district = "Centro"
        street = pick("Rua Sete de Setembro|Rua Tiradentes|Avenida Brasil|Rua São José|Rua Minas Gerais")
        cep = 32600000 + rnd(1000000)
    }

    f["nome_pac"] = sq(name)
    f["nome_social_pac"] = rnd(40) == 0 ? sq(fullName(!female)) : "NULL"
    f["nascimento"] = sq(date(1930, 2014))
    f["convenio"] = rnd(15) ? rnd(9) + 1 : "NULL"
    f["estado_civil"] = sq(pick("|SOLTEIRO|CASADO|CASADO|OUTRO"))
    f["mae_pac"] = sq(fullName(1))
    f["raca"] = sq(pick("PARDA|BRANCA|PRETA|AMARELA|INDIGENA|PARDA|BRANCA"))
    split(pick("Contagem/MG|Belo Horizonte/MG|Betim/MG|Sete Lagoas/MG|Montes Claros/MG|Governador Valadares/MG|Teófilo Otoni/MG|Divinópolis/MG|Salvador/BA|Vitória da Conquista/BA|Contagem/MG|Belo Horizonte/MG"), birthplace, "/")
    f["naturalidade"] = sq(birthplace[1])
    f["uf_naturalidade"] = sq(birthplace[2])
    f["cpf"] = sq(cpf())
    f["rg_pac"] = "'MG-" digits(2) "."
    f["rg_pac"] = f["rg_pac"] digits(3) "."
    f["rg_pac"] = f["rg_pac"] digits(3) "'"
    f["profissao"] = orNull(pick("Do Lar|Aposentado|Aposentada|Professora|Pedreiro|Motorista|Comerciante|Estudante|Costureira|Metalúrgico|Auxiliar Administrativo|Auxiliar de Serviços Gerais|Vendedor|Enfermeira|Eletricista|"))
    email = ""
    if (rnd(3) > 0) {
        email = ascii(firstWord(name)) "." ascii(lastWord(name))
        if (rnd(2))
            email = email rnd(100)
        email = email "@" pick("gmail.com|hotmail.com|yahoo.com.br|uol.com.br|terra.com.br|bol.com.br")
    }
    f["email_pac"] = orNull(email)
    f["cel_pac"] = "NULL"
    if (rnd(10)) {
        f["cel_pac"] = "'(31)9" digits(4)
        f["cel_pac"] = f["cel_pac"] "-" digits(4) "'"
    }
    f["tel_fixo_pac"] = "NULL"
    if (rnd(3) == 0) {
        f["tel_fixo_pac"] = "'(31)3" digits(3)
        f["tel_fixo_pac"] = f["tel_fixo_pac"] "-" digits(4) "'"
    }
    f["indicacao"] = orNull(pick("||||Internet|Amigo|Dr. Marcelo Antunes|Ótica Visão Clara|Posto de Saúde Eldorado|Convênio|Parente"))
    f["logradouro_pac"] = sq(street)
    f["numero_pac"] = rnd(20) ? rnd(3000) + 1 : "NULL"
    f["complemento_pac"] = orNull(pick("||||Apto 101|Apto 302|Casa 2|Fundos|Bloco B Apto 204|Loja 1"))
    f["uf_pac"] = sq(uf)
    f["cidade_pac"] = sq(city)
    f["bairro_pac"] = sq(district)
    f["cep_pac"] = cep
    f["foto_pac"] = "NULL"
    f["dt_cad_pac"] = "'" date(2015, 2020) " " pad(8 + rnd(10), 2)
    f["dt_cad_pac"] = f["dt_cad_pac"] ":" pad(rnd(60), 2) ":00'"
    f["cns_pac"] = "NULL"
    if (rnd(2)) {
        f["cns_pac"] = "'" pick("7|8|1|2")
        f["cns_pac"] = f["cns_pac"] digits(14) "'"
    }
    return "(" join(f) ")"
}

function join(f,    i, out) {
    out = f[column[1]]
    for (i = 2; i <= ncolumns; i++)
        out = out "," f[column[i]]
    return out
}

BEGIN {
    if (count == "")
        count = 300
    if (batch == "")
        batch = 1000
    state = (seed == "" ? 20201221 : seed) % 2147483647
    if (state <= 0)
        state = 1

    women = "Maria|Maria|Maria|Maria|Ana|Ana|Ana|Francisca|Antônia|Adriana|Juliana|Márcia|Fernanda|Patrícia|Aline|Sandra|Camila|Amanda|Bruna|Jéssica|Letícia|Júlia|Luciana|Vanessa|Mariana|Gabriela|Cláudia|Cristina|Raimunda|Tânia|Débora|Lúcia|Beatriz|Helena|Sônia|Vera|Rosângela|Aparecida|Luíza|Isabela|Larissa|Ângela|Conceição|Glória|Inês"
    men = "José|João|Antônio|Francisco|Carlos|Paulo|Pedro|Lucas|Luiz|Marcos|Luís|Gabriel|Rafael|Daniel|Marcelo|Bruno|Eduardo|Felipe|Raimundo|Rodrigo|Sérgio|Fábio|Geraldo|Sebastião|Márcio|Vinícius|Otávio|Rogério|Júlio|Thiago|André|Gustavo|Henrique|Mateus|Caio|Túlio|Ítalo|Élcio"
    surnames = "Silva|Santos|Oliveira|Souza|Rodrigues|Ferreira|Alves|Pereira|Lima|Gomes|Costa|Ribeiro|Martins|Carvalho|Almeida|Lopes|Soares|Fernandes|Vieira|Barbosa|Rocha|Dias|Nascimento|Andrade|Moreira|Nunes|Marques|Machado|Mendes|Freitas|Cardoso|Ramos|Gonçalves|Santana|Teixeira|Araújo|Magalhães|Brandão|Simões|Assunção|Guimarães|Antunes|Drummond|Sant'Ana|D'Ávila|Falcão|Melo|Pinto|Resende|Lacerda|Tavares|Batista|Campos|Fonseca|Coelho|Brito|Peixoto"

    # Hand-picked names for the first patients: the ones the agenda books and
    # the README mentions. The last has a postal code with a leading zero.
    fixed = 0
    if (named) {
        handpicked[++fixed] = "João da Silva|0|Contagem"
        handpicked[++fixed] = "Maria José dos Santos|1|Contagem"
        handpicked[++fixed] = "Ana Clara Magalhães|1|Belo Horizonte"
        handpicked[++fixed] = "José Antônio de Oliveira|0|Betim"
        handpicked[++fixed] = "Maria Aparecida Gonçalves Araújo|1|Contagem"
        handpicked[++fixed] = "Sebastião Brandão D'Ávila|0|Belo Horizonte"
        handpicked[++fixed] = "Ana Luíza Sant'Ana Resende|1|Contagem"
        handpicked[++fixed] = "Conceição de Jesus Falcão|1|Betim"
        handpicked[++fixed] = "Thiago Peixoto Guimarães|0|São Paulo"
    }

    columns = "nome_pac,nome_social_pac,nascimento,convenio,estado_civil,mae_pac,raca," \
        "naturalidade,uf_naturalidade,cpf,rg_pac,profissao,email_pac,cel_pac,tel_fixo_pac," \
        "indicacao,logradouro_pac,numero_pac,complemento_pac,uf_pac,cidade_pac,bairro_pac," \
        "cep_pac,foto_pac,dt_cad_pac,cns_pac"
    ncolumns = split(columns, column, ",")
    for (i = 1; i <= count; i++) {
        if (i % batch == 1 || batch == 1)
            printf "INSERT INTO c_paciente (%s) VALUES\n", columns
        if (i <= fixed) {
            split(handpicked[i], parts, "|")
            row = patient(parts[1], parts[2] + 0, parts[3])
        } else {
            female = rnd(100) < 56
            row = patient(fullName(female), female, "")
        }
        printf "%s%s\n", row, (i % batch == 0 || i == count) ? ";" : ","
    }
}
